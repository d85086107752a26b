// The one owner of the game's time scale. Anything that wants time to run slower (a tutorial
// slowing the game, the settings pop-up stopping it) asks for a scale and ends its request when it
// is done; while several requests stand, the slowest one applies, and when the last one ends the
// game runs at the base scale again. Requests never restore a speed they saved themselves, so they
// may start and end in any order.
#pragma once

#include "game/framework/BaseSystem.h"

#include <vector>

namespace BrindleGames::TimeScale {

class TimeScaleSystem final : public BaseSystem<TimeScaleSystem> {
public:
    // 1 is normal speed, 0 stops everything that waits on scaled time. Sets the base scale, which
    // applies while no request asks for a slower one.
    void SetTimeScale(float timeScale);
    // Sets slowScale now and 1 again after delay seconds of unscaled time. A second call replaces
    // the first: its scale applies at once and the restore counts from the second call. It is a
    // request like any other, so a pause standing meanwhile is not undone by its restore.
    void SetSlower(float slowScale, float delay);

    // Asks for time to run at scale (at most the base scale); returns the request's id, never 0.
    int Request(float scale);
    // Ends a request; ids of ended requests and 0 are ignored.
    void Release(int requestId);

    float BaseScale() const { return baseScale; }
    // The scale the game runs at: the base scale, or the slowest request below it.
    float CurrentScale() const;
    int RequestCount() const { return static_cast<int>(requests.size()); }

    void DeInitialize() override;

private:
    struct Entry {
        int id;
        float scale;
    };
    void Apply();
    Engine::Task RestoreAfter(float delay);

    float baseScale = 1.f;
    std::vector<Entry> requests;
    int nextId = 1;
    int slowRequest = 0;
    Engine::TaskHandle slowTask;
};

// Ends the request through the live system, if there still is one (also while the scene closes,
// when nothing must be created), and clears the id.
void ReleaseTimeScale(int& requestId);

} // namespace BrindleGames::TimeScale
