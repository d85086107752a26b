/*
 * Maps each preset to a fixed pattern and a name, and adds up a pattern for its duration. The
 * spans point into the constant arrays, so they stay valid for the whole run.
 */
#include "engine/haptics/HapticPattern.h"

#include <numeric>

namespace Engine {

namespace {
constexpr int Selection[] = {10};
constexpr int Success[] = {30, 60, 40};
constexpr int Warning[] = {50, 100, 50};
constexpr int Failure[] = {50, 80, 50, 80, 100};
constexpr int Light[] = {20};
constexpr int Medium[] = {40};
constexpr int Heavy[] = {80};
} // namespace

std::span<const int> HapticPatternFor(HapticType type) {
    switch (type) {
    case HapticType::Selection: return Selection;
    case HapticType::Success: return Success;
    case HapticType::Warning: return Warning;
    case HapticType::Failure: return Failure;
    case HapticType::LightImpact: return Light;
    case HapticType::MediumImpact: return Medium;
    case HapticType::HeavyImpact: return Heavy;
    }
    // Reached only by a number cast to HapticType that names no preset. The empty pattern then
    // gives a duration of 0.
    return {};
}

int HapticPatternDurationMs(HapticType type) {
    auto pattern = HapticPatternFor(type);
    // Pauses count like pulses: Failure takes 50 + 80 + 50 + 80 + 100 = 360 ms.
    return std::accumulate(pattern.begin(), pattern.end(), 0);
}

std::string_view HapticTypeName(HapticType type) {
    switch (type) {
    case HapticType::Selection: return "Selection";
    case HapticType::Success: return "Success";
    case HapticType::Warning: return "Warning";
    case HapticType::Failure: return "Failure";
    case HapticType::LightImpact: return "LightImpact";
    case HapticType::MediumImpact: return "MediumImpact";
    case HapticType::HeavyImpact: return "HeavyImpact";
    }
    return "Unknown";
}

} // namespace Engine
