/*
 * Turns a progress value into a blend factor and hands that factor to one shared linear blend
 * between start and end. Overshooting shapes let the factor leave 0..1, so their results pass
 * beyond start or end on the way. Slerp stands apart because it picks a direction round a 360
 * degree circle, and Punch because it returns an offset around zero, not a point between two ends.
 * The vector forms run the matching float curve once per component. No state is kept between
 * calls.
 */
#include "game/utilities/EaseFunctionHelper.h"

#include <algorithm>
#include <cmath>

namespace BrindleGames::Utilities::EaseFunctionHelper {

namespace {
constexpr float Pi = 3.14159265358979f;
// With this value EaseInBack dips to about -0.1 of the range near v = 0.42, and EaseOutBack
// mirrors it, rising to about 1.1 near v = 0.58.
constexpr float BackOvershoot = 1.70158f;
// The factor is not clamped, which the back and elastic curves rely on: Lerp(10, 20, 1.1) gives
// 21.
float Lerp(float start, float end, float f) { return start + (end - start) * f; }

float OutBounce(float v) {
    if (v < 1.f / 2.75f) {
        return 7.5625f * v * v;
    }
    if (v < 2.f / 2.75f) {
        // Moves v to the middle of this arc, so the square is smallest there and the arc meets 1
        // at both of its edges.
        v -= 1.5f / 2.75f;
        return 7.5625f * v * v + 0.75f;
    }
    if (v < 2.5f / 2.75f) {
        v -= 2.25f / 2.75f;
        return 7.5625f * v * v + 0.9375f;
    }
    v -= 2.625f / 2.75f;
    return 7.5625f * v * v + 0.984375f;
}

// Period 0.3 and phase 0.075 of a unit curve.
float InElastic(float v) {
    // The formula alone would start at about -0.0005 instead of 0.
    if (v <= 0.f || v >= 1.f) {
        return v <= 0.f ? 0.f : 1.f;
    }
    const float p = 0.3f, s = 0.075f;
    v -= 1.f;
    return -(std::pow(2.f, 10.f * v) * std::sin((v - s) * (2.f * Pi) / p));
}
float OutElastic(float v) {
    // Without this the curve would finish at about 1.0005 instead of 1.
    if (v <= 0.f || v >= 1.f) {
        return v <= 0.f ? 0.f : 1.f;
    }
    const float p = 0.3f, s = 0.075f;
    return std::pow(2.f, -10.f * v) * std::sin((v - s) * (2.f * Pi) / p) + 1.f;
}
} // namespace

float Linear(float start, float end, float value) { return Lerp(start, end, value); }

// Goes the shorter way round in degrees, and the result is not wrapped back: from 350 to 10, diff
// is -340, so it adds 20 * value and ends at 370.
float Slerp(float start, float end, float value) {
    const float diff = end - start;
    if (diff < -180.f) {
        return start + (360.f - start + end) * value;
    }
    // The opposite crossing: from 10 to 350 it subtracts 20 * value and ends at -10.
    if (diff > 180.f) {
        return start - (360.f - end + start) * value;
    }
    return start + diff * value;
}

float Spring(float start, float end, float value) {
    // A value above 1 would give pow a negative base with a fractional exponent, which yields NaN.
    value = std::clamp(value, 0.f, 1.f);
    // The sine term fades out through pow, so f is exactly 1 at value 1. At 0.5 it is already
    // about 1.05, past the end.
    const float f = (std::sin(value * Pi * (0.2f + 2.5f * value * value * value)) * std::pow(1.f - value, 2.2f) + value) *
                    (1.f + 1.2f * (1.f - value));
    return Lerp(start, end, f);
}

float EaseInQuad(float s, float e, float v) { return Lerp(s, e, v * v); }
// EaseInQuad mirrored, 1 - (1 - v)²: v = 0.25 gives 0.4375 here against 0.0625 there.
float EaseOutQuad(float s, float e, float v) { return Lerp(s, e, -v * (v - 2.f)); }
float EaseInOutQuad(float s, float e, float v) {
    return Lerp(s, e, v < 0.5f ? 2.f * v * v : 1.f - std::pow(-2.f * v + 2.f, 2.f) / 2.f);
}
float EaseInCubic(float s, float e, float v) { return Lerp(s, e, v * v * v); }
float EaseOutCubic(float s, float e, float v) { return Lerp(s, e, 1.f - std::pow(1.f - v, 3.f)); }
// The leading 4, like the 8 and 16 of the higher powers, makes the first half reach 0.5 at v =
// 0.5, where the second half takes over.
float EaseInOutCubic(float s, float e, float v) {
    return Lerp(s, e, v < 0.5f ? 4.f * v * v * v : 1.f - std::pow(-2.f * v + 2.f, 3.f) / 2.f);
}
float EaseInQuart(float s, float e, float v) { return Lerp(s, e, v * v * v * v); }
float EaseOutQuart(float s, float e, float v) { return Lerp(s, e, 1.f - std::pow(1.f - v, 4.f)); }
float EaseInOutQuart(float s, float e, float v) {
    return Lerp(s, e, v < 0.5f ? 8.f * v * v * v * v : 1.f - std::pow(-2.f * v + 2.f, 4.f) / 2.f);
}
float EaseInQuint(float s, float e, float v) { return Lerp(s, e, v * v * v * v * v); }
float EaseOutQuint(float s, float e, float v) { return Lerp(s, e, 1.f - std::pow(1.f - v, 5.f)); }
float EaseInOutQuint(float s, float e, float v) {
    return Lerp(s, e, v < 0.5f ? 16.f * v * v * v * v * v : 1.f - std::pow(-2.f * v + 2.f, 5.f) / 2.f);
}
float EaseInSine(float s, float e, float v) { return Lerp(s, e, 1.f - std::cos(v * Pi / 2.f)); }
float EaseOutSine(float s, float e, float v) { return Lerp(s, e, std::sin(v * Pi / 2.f)); }
float EaseInOutSine(float s, float e, float v) { return Lerp(s, e, -(std::cos(Pi * v) - 1.f) / 2.f); }
float EaseInExpo(float s, float e, float v) { return Lerp(s, e, v <= 0.f ? 0.f : std::pow(2.f, 10.f * (v - 1.f))); }
float EaseOutExpo(float s, float e, float v) { return Lerp(s, e, v >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * v)); }
// Both ends are returned directly, since the powers would miss them by about 0.0005 of the range.
float EaseInOutExpo(float s, float e, float v) {
    if (v <= 0.f || v >= 1.f) {
        return v <= 0.f ? s : e;
    }
    return Lerp(s, e, v < 0.5f ? std::pow(2.f, 20.f * v - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * v + 10.f)) / 2.f);
}
// The max keeps the root real when v goes past 1: v = 1.2 gives 1 - 1.44, which is raised to 0.
float EaseInCirc(float s, float e, float v) { return Lerp(s, e, 1.f - std::sqrt(std::max(0.f, 1.f - v * v))); }
float EaseOutCirc(float s, float e, float v) { return Lerp(s, e, std::sqrt(std::max(0.f, 1.f - (v - 1.f) * (v - 1.f)))); }
float EaseInOutCirc(float s, float e, float v) {
    const float f = v < 0.5f ? (1.f - std::sqrt(std::max(0.f, 1.f - 4.f * v * v))) / 2.f
                             : (std::sqrt(std::max(0.f, 1.f - std::pow(-2.f * v + 2.f, 2.f))) + 1.f) / 2.f;
    return Lerp(s, e, f);
}
float EaseInBounce(float s, float e, float v) { return Lerp(s, e, 1.f - OutBounce(1.f - v)); }
float EaseOutBounce(float s, float e, float v) { return Lerp(s, e, OutBounce(v)); }
float EaseInOutBounce(float s, float e, float v) {
    return Lerp(s, e, v < 0.5f ? (1.f - OutBounce(1.f - 2.f * v)) / 2.f : (1.f + OutBounce(2.f * v - 1.f)) / 2.f);
}
float EaseInBack(float s, float e, float v) {
    return Lerp(s, e, v * v * ((BackOvershoot + 1.f) * v - BackOvershoot));
}
float EaseOutBack(float s, float e, float v) {
    const float t = v - 1.f;
    return Lerp(s, e, t * t * ((BackOvershoot + 1.f) * t + BackOvershoot) + 1.f);
}
// The larger overshoot makes up for the halving below, so each half still passes its end by about
// 0.1 of the range.
float EaseInOutBack(float s, float e, float v) {
    const float o = BackOvershoot * 1.525f;
    const float f = v < 0.5f ? (std::pow(2.f * v, 2.f) * ((o + 1.f) * 2.f * v - o)) / 2.f
                             : (std::pow(2.f * v - 2.f, 2.f) * ((o + 1.f) * (2.f * v - 2.f) + o) + 2.f) / 2.f;
    return Lerp(s, e, f);
}
float EaseInElastic(float s, float e, float v) { return Lerp(s, e, InElastic(v)); }
float EaseOutElastic(float s, float e, float v) { return Lerp(s, e, OutElastic(v)); }
float EaseInOutElastic(float s, float e, float v) {
    return Lerp(s, e, v < 0.5f ? InElastic(2.f * v) / 2.f : OutElastic(2.f * v - 1.f) / 2.f + 0.5f);
}

// Amplitude scales the swing but is not its peak: at value 0.075 the sine is 1 and the decay has
// already cut the result to about 0.59 of it.
float Punch(float amplitude, float value) {
    if (value <= 0.f || value >= 1.f) {
        return 0.f;
    }
    return amplitude * std::pow(2.f, -10.f * value) * std::sin(value * (2.f * Pi) / 0.3f);
}

namespace {
template <float (*Curve)(float, float, float)> Engine::Vec3 PerComponent(Engine::Vec3 s, Engine::Vec3 e, float v) {
    return {Curve(s.x, e.x, v), Curve(s.y, e.y, v), Curve(s.z, e.z, v)};
}
} // namespace

Engine::Vec3 EaseInSine(Engine::Vec3 s, Engine::Vec3 e, float v) {
    // The cast picks the three-float overload from the functions that share this name.
    return PerComponent<static_cast<float (*)(float, float, float)>(&EaseInSine)>(s, e, v);
}
Engine::Vec3 EaseOutSine(Engine::Vec3 s, Engine::Vec3 e, float v) {
    return PerComponent<static_cast<float (*)(float, float, float)>(&EaseOutSine)>(s, e, v);
}
Engine::Vec3 EaseOutQuart(Engine::Vec3 s, Engine::Vec3 e, float v) {
    return PerComponent<static_cast<float (*)(float, float, float)>(&EaseOutQuart)>(s, e, v);
}
Engine::Vec3 EaseOutCirc(Engine::Vec3 s, Engine::Vec3 e, float v) {
    return PerComponent<static_cast<float (*)(float, float, float)>(&EaseOutCirc)>(s, e, v);
}

} // namespace BrindleGames::Utilities::EaseFunctionHelper
