// Applies the application-wide settings when the game starts (frame rate, quality, log filter,
// tween capacity, screen sleep, touch handling) and offers the memory clean-up used between levels.
#pragma once

#include "engine/render/RenderQuality.h"
#include "game/framework/AppPlatform.h"
#include "game/framework/AppSettings.h"
#include "game/framework/BaseSystem.h"

#include <optional>

namespace BrindleGames::App {

// The frame rate rule: the requested rate, else 60 unless the device has exactly one processor
// and a screen at most 600 pixels wide, which gets 30.
int ChooseFrameRate(std::optional<int> targetRate, int processorCount, int screenWidth);

// The position of the quality level named after quality; -1 when none has the name. Two levels
// with that name are an error (std::runtime_error).
int FindQualityLevel(const std::vector<std::string>& levelNames, AppQuality quality);

class AppSystem final : public BaseSystem<AppSystem> {
public:
    // The authored settings asset (editor-set, authored as "appSettings"); without one the values
    // below apply, which is also what tests set directly.
    const AppSettingsAsset* settingsAsset = nullptr;
    AppSettings appSettings;
    // Editor-set (authored as "qualityLevels", the content's render/Quality): the quality levels
    // the settings' qualityLevel is chosen from by name.
    const Engine::RenderQuality* qualityLevels = nullptr;

    const AppSettings& Settings() const { return settingsAsset ? *settingsAsset : appSettings; }
    AppQuality QualityLevel() const { return Settings().qualityLevel; }
    Save::SaveFormat SaveDataFormat() const { return Settings().saveFormat; }

    void SetFrameRate(std::optional<int> targetRate);
    // Hands the platform the names of qualityLevels and selects the one named after qualityLevel.
    // No such level selects none (the platform's default) with a warning; two of that name are an
    // error, logged, and select none too, so that the rest of the start-up still runs.
    void SetQuality();
    // A frame task: full collection, unload unused assets and wait for it, full collection again.
    Engine::Task CleanMemory();
    // Asks for unused assets to be unloaded, without waiting.
    void UnloadUnusedAssets();

    void Initialize() override;

    static constexpr int TweenCapacity = 250;
    static constexpr int SequenceCapacity = 100;

private:
    AppPlatform* Platform() const { return GetEngine().GetModule<AppPlatform>(); }
    bool assetsUnloaded = false;
};

} // namespace BrindleGames::App
