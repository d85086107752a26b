/*
 * Applies the application settings to the engine, the logger and the platform, and runs the memory
 * clean-up. Initialize sets frame rate, quality and log filter in that order, then the
 * platform-only options. Values come through Settings(), so an assigned asset wins over the values
 * held in the system itself. Without a platform module, frame rate and log filter still apply,
 * while quality and clean-up return early.
 */
#include "game/framework/AppSystem.h"

#include "engine/core/Log.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace BrindleGames {

namespace App {
std::string_view AppQualityName(AppQuality quality) {
    switch (quality) {
    case AppQuality::Low:
        return "Low";
    case AppQuality::Medium:
        return "Medium";
    case AppQuality::High:
        return "High";
    }
    // Reached only by a value outside the three enumerators, such as a number cast to the enum; it
    // then counts as High.
    return "High";
}
} // namespace App

void AppSettings::SetLogFilterType(Engine::LogLevel value) {
    logFilterType = value;
    Engine::Logger::Get().SetFilter(value);
}

namespace App {

int ChooseFrameRate(std::optional<int> targetRate, int processorCount, int screenWidth) {
    if (targetRate) {
        return *targetRate;
    }
    // One processor with a width of 600 gives 30; a width of 601, or two processors at any width,
    // gives 60.
    return processorCount != 1 || screenWidth > 600 ? 60 : 30;
}

int FindQualityLevel(const std::vector<std::string>& levelNames, AppQuality quality) {
    const std::string_view wanted = AppQualityName(quality);
    int found = -1;
    for (size_t i = 0; i < levelNames.size(); ++i) {
        if (levelNames[i] == wanted) {
            // The search goes on after a match so that a duplicate is noticed: Low, High, High
            // throws at index 2 when High is wanted.
            if (found >= 0) {
                throw std::runtime_error("Two quality levels are named '" + std::string(wanted) + "'");
            }
            found = static_cast<int>(i);
        }
    }
    return found;
}

void AppSystem::SetFrameRate(std::optional<int> targetRate) {
    Engine::Engine& engine = GetEngine();
    engine.GetTime().targetFrameRate =
        ChooseFrameRate(targetRate, engine.GetScreen().processorCount, engine.GetScreen().width);
}

void AppSystem::SetQuality() {
    AppPlatform* platform = Platform();
    if (!platform) {
        return;
    }
    const std::string source = qualityLevels ? qualityLevels->Key() : std::string("the quality levels");
    if (qualityLevels) {
        std::vector<std::string> names;
        names.reserve(qualityLevels->levels.size());
        for (const Engine::QualityLevel& level : qualityLevels->levels) {
            names.push_back(level.name);
        }
        platform->SetQualityLevelNames(std::move(names));
    }
    const AppQuality wanted = Settings().qualityLevel;
    int index = -1;
    // A throw leaves index at -1, so the call below still runs and the error does not leave
    // Initialize.
    try {
        index = FindQualityLevel(platform->QualityLevelNames(), wanted);
        if (index < 0) {
            Engine::Debug::LogWarning("AppSystem: no quality level of " + source + " is named '" +
                                      std::string(AppQualityName(wanted)) + "'; the platform's default applies");
        }
    } catch (const std::runtime_error& e) {
        Engine::Debug::LogError("AppSystem: " + std::string(e.what()) + " in " + source +
                                "; the platform's default applies");
    }
    platform->SetQualityLevel(index);
}

void AppSystem::Initialize() {
    SetFrameRate(std::nullopt);
    SetQuality();
    Engine::Logger::Get().SetFilter(Settings().logFilterType);
    if (AppPlatform* platform = Platform()) {
        platform->SetTweenCapacity(TweenCapacity, SequenceCapacity);
        platform->SetScreenNeverSleeps();
        platform->SetTouchesAsMouse(false);
    }
}

Engine::Task AppSystem::CleanMemory() {
    AppPlatform* platform = Platform();
    if (!platform) {
        co_return;
    }
    platform->CollectGarbage();
    // Cleared before the request, because the platform may answer inside the call; clearing it
    // afterwards would lose that answer and the wait would not end.
    assetsUnloaded = false;
    // The platform may answer after this system is gone; the weak reference then reads as none.
    Engine::Ref<AppSystem> self(this);
    platform->UnloadUnusedAssets([self] {
        if (AppSystem* system = self.Get()) {
            system->assetsUnloaded = true;
        }
    });
    // Only `this` in the awaited predicate: GCC 12 destroys owning captures of co_await temporaries twice.
    co_await Engine::Until([this] { return assetsUnloaded; });
    // The platform may have gone with the engine's modules while we waited.
    if (AppPlatform* after = Platform()) {
        after->CollectGarbage();
    }
}

void AppSystem::UnloadUnusedAssets() {
    if (AppPlatform* platform = Platform()) {
        // The empty callback leaves assetsUnloaded alone, so this request does not itself end a
        // wait in CleanMemory.
        platform->UnloadUnusedAssets({});
    }
}

} // namespace App
} // namespace BrindleGames
