// What the application settings need from the platform beyond the engine core: quality levels,
// screen sleep, touch handling, memory clean-up and the tweening engine's capacity. The platform
// adds one to the engine; without one, AppSystem applies what the core holds and skips the rest.
#pragma once

#include "engine/core/Engine.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace BrindleGames::App {

class AppPlatform : public Engine::EngineModule {
public:
    // The names of the quality levels, in order: the content's quality levels, which the
    // application settings hand over before they choose one (none before that).
    virtual std::vector<std::string> QualityLevelNames() const { return qualityLevelNames; }
    void SetQualityLevelNames(std::vector<std::string> names) { qualityLevelNames = std::move(names); }
    // index is -1 when no level has the wanted name; the platform decides what that selects.
    virtual void SetQualityLevel(int index) { qualityLevel = index; }
    virtual void SetScreenNeverSleeps() { screenNeverSleeps = true; }
    virtual void SetTouchesAsMouse(bool enabled) { touchesAsMouse = enabled; }
    virtual void SetTweenCapacity(int tweens, int sequences) {
        tweenCapacity = tweens;
        sequenceCapacity = sequences;
    }
    virtual void CollectGarbage() { ++garbageCollections; }
    // Calls done (at once or on a later frame) once unused assets are unloaded.
    virtual void UnloadUnusedAssets(std::function<void()> done) {
        ++unloadRequests;
        if (done) {
            done();
        }
    }

    std::vector<std::string> qualityLevelNames;
    // What was last applied, for tools and tests.
    int qualityLevel = -1;
    bool screenNeverSleeps = false;
    bool touchesAsMouse = true;
    int tweenCapacity = 0;
    int sequenceCapacity = 0;
    int garbageCollections = 0;
    int unloadRequests = 0;
};

} // namespace BrindleGames::App
