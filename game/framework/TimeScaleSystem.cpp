/*
 * Writes the engine's time scale directly, and ends a slowdown from a task that waits in real
 * time.
 */
#include "game/framework/TimeScaleSystem.h"

namespace BrindleGames::TimeScale {

void TimeScaleSystem::SetTimeScale(float timeScale) { GetEngine().GetTime().timeScale = timeScale; }

void TimeScaleSystem::SetSlower(float slowScale, float delay) {
    // Otherwise the earlier call's pending restore would cut the new slowdown short.
    StopTask(slowTask);
    SetTimeScale(slowScale);
    slowTask = StartTask(RestoreAfter(delay));
}

Engine::Task TimeScaleSystem::RestoreAfter(float delay) {
    // A scaled wait would stretch with the slowdown and never finish at scale 0.
    co_await Engine::RealSeconds(delay);
    SetTimeScale(1.f);
}

} // namespace BrindleGames::TimeScale
