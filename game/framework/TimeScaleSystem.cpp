/*
 * Writes the lowest of the base scale and the standing requests to the engine's time after each
 * change to either. The scale is worked out afresh every time: with base 1 and requests 0.5 and 0,
 * ending the 0 gives 0.5.
 */
#include "game/framework/TimeScaleSystem.h"

#include <algorithm>
#include <cmath>

namespace BrindleGames::TimeScale {

namespace {
// A scale that is no number asks for nothing; a negative one is a stop.
bool Usable(float scale) { return !std::isnan(scale); }
float Sane(float scale) { return std::max(scale, 0.f); }
} // namespace

void TimeScaleSystem::SetTimeScale(float timeScale) {
    if (!Usable(timeScale)) {
        return;
    }
    baseScale = Sane(timeScale);
    Apply();
}

void TimeScaleSystem::SetSlower(float slowScale, float delay) {
    // The pending restore must stop first: it releases whatever id slowRequest holds when it
    // wakes, which would cut the new slowdown short.
    StopTask(slowTask);
    Release(slowRequest);
    slowRequest = Request(slowScale);
    slowTask = StartTask(RestoreAfter(delay));
}

Engine::Task TimeScaleSystem::RestoreAfter(float delay) {
    // On scaled time, a slowScale of 0 would hold up its own restore.
    co_await Engine::RealSeconds(delay);
    Release(slowRequest);
    slowRequest = 0;
}

int TimeScaleSystem::Request(float scale) {
    const int id = nextId++;
    // A NaN scale still gets an id but no entry, so releasing it changes nothing.
    if (Usable(scale)) {
        requests.push_back({id, Sane(scale)});
        Apply();
    }
    return id;
}

void TimeScaleSystem::Release(int requestId) {
    if (requestId == 0) {
        return;
    }
    const auto before = requests.size();
    std::erase_if(requests, [requestId](const Entry& e) { return e.id == requestId; });
    if (requests.size() != before) {
        Apply();
    }
}

float TimeScaleSystem::CurrentScale() const {
    float scale = baseScale;
    for (const Entry& e : requests) {
        scale = std::min(scale, e.scale);
    }
    return scale;
}

void TimeScaleSystem::Apply() { GetEngine().GetTime().timeScale = CurrentScale(); }

// Requests die with their owner: nobody is left to end them.
void TimeScaleSystem::DeInitialize() {
    requests.clear();
    slowRequest = 0;
    Apply();
}

void ReleaseTimeScale(int& requestId) {
    if (requestId == 0) {
        return;
    }
    if (Engine::Component* system = Brindle::Find(typeid(TimeScaleSystem))) {
        static_cast<TimeScaleSystem*>(system)->Release(requestId);
    }
    // Cleared even when no system was found, so a repeated call does nothing.
    requestId = 0;
}

} // namespace BrindleGames::TimeScale
