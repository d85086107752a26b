/*
 * Turns a progress fraction into an eased one with closed-form curves and converts between curves
 * and their text names. EvaluateEase clamps its input first, so the formulas can rely on t lying
 * in 0 to 1. The name functions share one table indexed by the enum's numeric value. Nothing here
 * keeps state between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace Engine {

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float BackOvershoot = 1.70158f;
// InOutBack scales each half by 0.5, which would also halve the overshoot. With this larger
// constant, about 2.595, the dip is about 0.2 before scaling and 0.1 after, the same as InBack
// gets from 1.70158.
constexpr float BackOvershootInOut = BackOvershoot * 1.525f;

// Four parabolas of equal curvature that meet at height 1. Since 7.5625 is 2.75 squared, the first
// reaches 1 at t = 1 / 2.75, and the second gives 0.25 + 0.75 = 1 at 2 / 2.75. Changing one
// constant alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) {
        return n * t * t;
    }
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Must follow the order of the enum, because EaseName indexes it and ParseEase casts the index
// back.
constexpr std::string_view Names[EaseCount] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
};

// Folds only A to Z by hand, so the result does not depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

} // namespace

float EvaluateEase(Ease ease, float t) {
    // Keeps the square roots of the Circ curves real and lets the pinned ends below return t
    // itself, which can then only be 0 or 1.
    t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * Pi * 0.5f);
    case Ease::OutSine: return std::sin(t * Pi * 0.5f);
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1.f) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
    // The InOut power curves run the In form in the first half and its mirror image in the second,
    // meeting at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) * 0.5f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) * 0.5f;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.f - std::pow(1.f - t, 4.f);
    case Ease::InOutQuart: return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 4.f) * 0.5f;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1.f - std::pow(1.f - t, 5.f);
    case Ease::InOutQuint:
        return t < 0.5f ? 16.f * t * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 5.f) * 0.5f;
    // The exponential curves never reach their ends on their own, so the ends are pinned.
    case Ease::InExpo: return t <= 0.f ? 0.f : (t >= 1.f ? 1.f : std::pow(2.f, 10.f * t - 10.f));
    case Ease::OutExpo: return t >= 1.f ? 1.f : (t <= 0.f ? 0.f : 1.f - std::pow(2.f, -10.f * t));
    case Ease::InOutExpo:
        if (t <= 0.f || t >= 1.f) {
            return t;
        }
        return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) * 0.5f : (2.f - std::pow(2.f, -20.f * t + 10.f)) * 0.5f;
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) * 0.5f
                        : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) * 0.5f;
    case Ease::InElastic:
        if (t <= 0.f || t >= 1.f) {
            return t;
        }
        return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * (2.f * Pi / 3.f));
    case Ease::OutElastic:
        if (t <= 0.f || t >= 1.f) {
            return t;
        }
        return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * (2.f * Pi / 3.f)) + 1.f;
    case Ease::InOutElastic: {
        if (t <= 0.f || t >= 1.f) {
            return t;
        }
        constexpr float c = 2.f * Pi / 4.5f;
        return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c)) * 0.5f
                        : std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c) * 0.5f + 1.f;
    }
    // Dips below 0 before rising: t = 0.5 gives 0.3377 - 0.4254, about -0.088.
    case Ease::InBack: return (BackOvershoot + 1.f) * t * t * t - BackOvershoot * t * t;
    case Ease::OutBack: {
        const float u = t - 1.f;
        return 1.f + (BackOvershoot + 1.f) * u * u * u + BackOvershoot * u * u;
    }
    case Ease::InOutBack: {
        constexpr float c = BackOvershootInOut;
        return t < 0.5f ? (std::pow(2.f * t, 2.f) * ((c + 1.f) * 2.f * t - c)) * 0.5f
                        : (std::pow(2.f * t - 2.f, 2.f) * ((c + 1.f) * (t * 2.f - 2.f) + c) + 2.f) * 0.5f;
    }
    // OutBounce mirrored in both time and value, so the small bounces come first.
    case Ease::InBounce: return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
    }
    // Reached only for a value outside the enum, which then behaves as Linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < EaseCount ? Names[i] : std::string_view("Unknown");
}

// Leaves out untouched on failure. The index of the match is the enum value: "outquad" matches
// entry 5, which is Ease::OutQuad.
bool ParseEase(std::string_view name, Ease& out) {
    for (int i = 0; i < EaseCount; ++i) {
        if (EqualsIgnoringCase(name, Names[i])) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

} // namespace Engine
