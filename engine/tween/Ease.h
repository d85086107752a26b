// The Penner easing curves, addressable by name so that authored content can pick one.
#pragma once

#include <string_view>

namespace Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Tweens that set no ease use OutQuad, the usual default of tweening libraries: it starts briskly
// and settles, which reads well for UI motion. Sequences, punches and shakes default to Linear
// because their own timing (or oscillation) already shapes the motion.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// Eased fraction for t in [0, 1] (t is clamped). Every curve maps 0 to 0 and 1 to 1; Back and
// Elastic overshoot in between.
float EvaluateEase(Ease ease, float t);

std::string_view EaseName(Ease ease);
// Accepts the names above in any letter case; false for an unknown name.
bool ParseEase(std::string_view name, Ease& out);

} // namespace Engine
