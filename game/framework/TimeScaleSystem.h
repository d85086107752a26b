// Sets the game's time scale, and can slow time down for a while before normal speed returns.
#pragma once

#include "game/framework/BaseSystem.h"

namespace BrindleGames::TimeScale {

class TimeScaleSystem final : public BaseSystem<TimeScaleSystem> {
public:
    // 1 is normal speed, 0 stops everything that waits on scaled time.
    void SetTimeScale(float timeScale);
    // Sets slowScale now and 1 again after delay seconds of unscaled time. A second call replaces
    // the first: its scale applies at once and the restore counts from the second call.
    void SetSlower(float slowScale, float delay);

private:
    Engine::Task RestoreAfter(float delay);
    Engine::TaskHandle slowTask;
};

} // namespace BrindleGames::TimeScale
