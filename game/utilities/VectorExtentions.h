// Small vector, rotation, colour and number helpers.
#pragma once

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace BrindleGames::Utilities::Extentions {

namespace Vector2Extentions {
inline Engine::Vec3 GetVector3AsXY(Engine::Vec2 v) { return {v.x, v.y, 0.f}; }
inline Engine::Vec3 GetVector3AsXZ(Engine::Vec2 v) { return {v.x, 0.f, v.y}; }
inline float GetMin(Engine::Vec2 v) { return std::min(v.x, v.y); }
inline float GetMax(Engine::Vec2 v) { return std::max(v.x, v.y); }
// Both ends included, whichever order the components are in.
inline bool IsInBetween(Engine::Vec2 v, float value) { return value >= GetMin(v) && value <= GetMax(v); }
} // namespace Vector2Extentions

namespace Vector3Extentions {
inline Engine::Vec2 GetVector2AsXY(Engine::Vec3 v) { return {v.x, v.y}; }
inline Engine::Vec2 GetVector2AsXZ(Engine::Vec3 v) { return {v.x, v.z}; }
inline Engine::Vec3 ZeroX(Engine::Vec3 v) { return {0.f, v.y, v.z}; }
inline Engine::Vec3 ZeroY(Engine::Vec3 v) { return {v.x, 0.f, v.z}; }
inline Engine::Vec3 ZeroZ(Engine::Vec3 v) { return {v.x, v.y, 0.f}; }
} // namespace Vector3Extentions

namespace QuaternionExtentions {
// Clamps each Euler-like half-angle component; the result is (x', y', z', 1), normalised on use.
inline Engine::Quat ClampRotation(Engine::Quat q, Engine::Vec3 boundsMin, Engine::Vec3 boundsMax) {
    auto clampAxis = [&](float component, float lo, float hi) {
        float angle = 114.59156f * std::atan(component / q.w);
        angle = std::clamp(angle, lo, hi);
        return std::tan(0.008726646f * angle);
    };
    return Engine::Quat(1.f, clampAxis(q.x, boundsMin.x, boundsMax.x), clampAxis(q.y, boundsMin.y, boundsMax.y),
                        clampAxis(q.z, boundsMin.z, boundsMax.z));
}
} // namespace QuaternionExtentions

namespace ColorExtentions {
inline Engine::Color SetAlpha(Engine::Color color, float alphaValue) {
    color.a = alphaValue;
    return color;
}
} // namespace ColorExtentions

namespace FloatExtentions {
inline double Lerp(float value, double start, double end) {
    return (end - start) * std::clamp(static_cast<double>(value), 0.0, 1.0) + start;
}
} // namespace FloatExtentions

} // namespace BrindleGames::Utilities::Extentions
