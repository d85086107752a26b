// The standard Penner easing curves as float functions: Curve(start, end, value) for value in 0..1,
// and Curve(value) for the curve from 0 to 1. The running game eases through its tween engine; this
// table serves code that evaluates a curve by hand.
#pragma once

#include "engine/core/Math.h"

namespace BrindleGames::Utilities::EaseFunctionHelper {

#define BRINDLE_EASE(Name)                                                                                    \
    float Name(float start, float end, float value);                                                          \
    inline float Name(float value) { return Name(0.f, 1.f, value); }

BRINDLE_EASE(Linear)
BRINDLE_EASE(Slerp)
BRINDLE_EASE(Spring)
BRINDLE_EASE(EaseInQuad)
BRINDLE_EASE(EaseOutQuad)
BRINDLE_EASE(EaseInOutQuad)
BRINDLE_EASE(EaseInCubic)
BRINDLE_EASE(EaseOutCubic)
BRINDLE_EASE(EaseInOutCubic)
BRINDLE_EASE(EaseInQuart)
BRINDLE_EASE(EaseOutQuart)
BRINDLE_EASE(EaseInOutQuart)
BRINDLE_EASE(EaseInQuint)
BRINDLE_EASE(EaseOutQuint)
BRINDLE_EASE(EaseInOutQuint)
BRINDLE_EASE(EaseInSine)
BRINDLE_EASE(EaseOutSine)
BRINDLE_EASE(EaseInOutSine)
BRINDLE_EASE(EaseInExpo)
BRINDLE_EASE(EaseOutExpo)
BRINDLE_EASE(EaseInOutExpo)
BRINDLE_EASE(EaseInCirc)
BRINDLE_EASE(EaseOutCirc)
BRINDLE_EASE(EaseInOutCirc)
BRINDLE_EASE(EaseInBounce)
BRINDLE_EASE(EaseOutBounce)
BRINDLE_EASE(EaseInOutBounce)
BRINDLE_EASE(EaseInBack)
BRINDLE_EASE(EaseOutBack)
BRINDLE_EASE(EaseInOutBack)
BRINDLE_EASE(EaseInElastic)
BRINDLE_EASE(EaseOutElastic)
BRINDLE_EASE(EaseInOutElastic)
#undef BRINDLE_EASE

// amplitude × 2^(−10 value) × sin(value × 2π / 0.3): 0 at both ends.
float Punch(float amplitude, float value);

// Per-component forms.
Engine::Vec3 EaseInSine(Engine::Vec3 start, Engine::Vec3 end, float value);
Engine::Vec3 EaseOutSine(Engine::Vec3 start, Engine::Vec3 end, float value);
Engine::Vec3 EaseOutQuart(Engine::Vec3 start, Engine::Vec3 end, float value);
Engine::Vec3 EaseOutCirc(Engine::Vec3 start, Engine::Vec3 end, float value);

} // namespace BrindleGames::Utilities::EaseFunctionHelper
