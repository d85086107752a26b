/*
 * Binds the type and field names used in content to C++ members, through one registry for the
 * settings asset and another for the components. The strings stand apart from the member names:
 * content says appSettings where the member is settingsAsset.
 */
#include "game/framework/FrameworkContent.h"

#include "engine/content/TypeBuilder.h"
#include "game/framework/AppSystem.h"
#include "game/framework/Brindle.h"
#include "game/framework/SaveSystem.h"
#include "game/framework/TimeScaleSystem.h"

namespace BrindleGames {

void RegisterFrameworkContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    // Range follows keptDamagedSaves and so bounds that field; SaveSystem also raises anything
    // below 1 to 1, so a value of 0 still keeps one damaged copy.
    assets.Register<AppSettingsAsset>("AppSettings")
        .Field("qualityLevel", &AppSettingsAsset::qualityLevel,
               {{"Low", App::AppQuality::Low}, {"Medium", App::AppQuality::Medium}, {"High", App::AppQuality::High}})
        .Field("saveFormat", &AppSettingsAsset::saveFormat,
               {{"Binary", Save::SaveFormat::Binary}, {"JSON", Save::SaveFormat::JSON}})
        .Field("logFilterType", &AppSettingsAsset::logFilterType,
               {{"Error", Engine::LogLevel::Error},
                {"Assert", Engine::LogLevel::Assert},
                {"Warning", Engine::LogLevel::Warning},
                {"Log", Engine::LogLevel::Log},
                {"Exception", Engine::LogLevel::Exception}})
        .Field("keptDamagedSaves", &AppSettingsAsset::keptDamagedSaves)
        .Range(1, 100)
        .Field("saveFailedNotice", &AppSettingsAsset::saveFailedNotice);

    components.Register<Brindle>("Brindle");
    components.Register<App::AppSystem>("AppSystem")
        .Field("appSettings", &App::AppSystem::settingsAsset)
        .Field("qualityLevels", &App::AppSystem::qualityLevels);
    // With hibritSave false, StartPeriodicSave returns before starting its timed task, leaving the
    // saves made on pause and quit.
    components.Register<Save::SaveSystem>("SaveSystem").Field("hibritSave", &Save::SaveSystem::hibritSave);
    components.Register<TimeScale::TimeScaleSystem>("TimeScaleSystem");
}

} // namespace BrindleGames
