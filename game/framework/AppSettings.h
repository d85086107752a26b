// The application settings asset: graphics quality, the serialised form of the save, the log filter,
// and how the save keeps damaged copies and tells the player of a failed save.
// Authored in content/settings.json; the initial values below are what an unauthored asset holds.
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Log.h"
#include "game/framework/SaveFormat.h"

#include <string>
#include <string_view>

namespace BrindleGames {

namespace App {
enum class AppQuality { Low = 0, Medium = 1, High = 2 };
// "Low", "Medium" or "High", the names matched against the platform's quality levels.
std::string_view AppQualityName(AppQuality quality);
} // namespace App

struct AppSettings {
    App::AppQuality qualityLevel = App::AppQuality::High; // editor-set
    Save::SaveFormat saveFormat = Save::SaveFormat::JSON;  // editor-set
    Engine::LogLevel logFilterType = Engine::LogLevel::Exception; // editor-set
    // How many damaged copies of the save file, and as many of its backup, are kept beside it; the
    // oldest goes when one more is kept.
    int keptDamagedSaves = 5; // editor-set
    // Shown to the player, briefly, when a save could not be written; "" shows nothing.
    std::string saveFailedNotice; // editor-set

    App::AppQuality QualityLevel() const { return qualityLevel; }
    Save::SaveFormat SaveFormat() const { return saveFormat; }
    Engine::LogLevel LogFilterType() const { return logFilterType; }
    // Applies the filter to the platform logger at once.
    void SetLogFilterType(Engine::LogLevel value);
};

// The authored settings asset, content/settings.json, that the application system reads.
class AppSettingsAsset final : public Engine::Asset, public AppSettings {};

} // namespace BrindleGames
