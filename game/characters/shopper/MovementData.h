// One running blend of a value: from a start to a target over a duration.
#pragma once

namespace BrindleGames::GamePlay::Characters {

template <class T> struct MovementData {
    MovementData() = default;
    MovementData(T startValue, T targetValue, float elapsedDuration, float totalDuration, bool enterUpdate)
        : startValue(startValue), targetValue(targetValue), elapsedDuration(elapsedDuration),
          totalDuration(totalDuration), enterUpdate(enterUpdate) {}

    T startValue{};
    T targetValue{};
    float elapsedDuration = 0.f;
    float totalDuration = 0.f;
    bool enterUpdate = false;
};

} // namespace BrindleGames::GamePlay::Characters
