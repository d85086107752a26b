/*
 * Maps the names used in content to the publishing types and their editor-set members, with bounds
 * on the numeric ones, so data that names a type depends on these strings and not on the C++
 * identifiers.
 */
#include "game/publishing/PublishingContent.h"

#include "engine/content/TypeBuilder.h"
#include "game/publishing/FrameworkSystem.h"
#include "game/publishing/RateUsHandler.h"
#include "game/publishing/RemoteConfigurationSystem.h"

namespace BrindleGames {

void RegisterPublishingContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    (void)assets;
    // Range bounds the field just before it: here 1024 to 67108864 bytes, while editorAdIsReady
    // has none.
    components.Register<Publishing::FrameworkSystem>("FrameworkSystem")
        .Field("editorAdIsReady", &Publishing::FrameworkSystem::editorAdIsReady)
        .Field("analyticsFileLimitBytes", &Publishing::FrameworkSystem::analyticsFileLimitBytes)
        .Range(Publishing::FrameworkSystem::MinAnalyticsFileLimitBytes,
               Publishing::FrameworkSystem::MaxAnalyticsFileLimitBytes);
    // The default of 2 asks at level 3; 0 would ask at level 1.
    components.Register<Publishing::RemoteConfig::RemoteConfigurationSystem>("RemoteConfigurationSystem")
        .Field("rateUsLevel", &Publishing::RemoteConfig::RemoteConfigurationSystem::rateUsLevel).Range(0, 100000);
    components.Register<RateUsHandler>("RateUsHandler");
}

} // namespace BrindleGames
