// The seven haptic presets the game plays and the vibration pattern each stands for.
#pragma once

#include <span>
#include <string_view>

namespace Engine {

// Numeric codes are part of the contract with the game's settings and traces.
enum class HapticType { Selection = 0, Success = 1, Warning = 2, Failure = 3, LightImpact = 4, MediumImpact = 5, HeavyImpact = 6 };

inline constexpr int HapticTypeCount = 7;

// Milliseconds alternating on and off, starting with on (the form navigator.vibrate takes):
//   Selection     10                 a tick
//   Success       30, 60, 40         two rising taps
//   Warning       50, 100, 50        two even buzzes
//   Failure       50, 80, 50, 80, 100 three buzzes, the last long
//   LightImpact   20
//   MediumImpact  40
//   HeavyImpact   80
std::span<const int> HapticPatternFor(HapticType type);
// Total time the pattern takes, pauses included.
int HapticPatternDurationMs(HapticType type);
std::string_view HapticTypeName(HapticType type);

} // namespace Engine
