/*
 * Turns a distance into a gain factor, either by formula or by interpolating a keyed curve.
 */
#include "engine/audio/AudioRolloff.h"

#include <algorithm>

namespace Engine {

float RolloffCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 1.f;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    // Keys must ascend in time, as the first segment ending at or after time is used. The default
    // keys give 0.75 at 0.25.
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (time <= b.time) {
            float span = b.time - a.time;
            return span > 0.f ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

float RolloffAttenuation(AudioRolloffMode mode, float minDistance, float maxDistance, const RolloffCurve& curve,
                         float distance) {
    minDistance = std::max(minDistance, 0.f);
    maxDistance = std::max(maxDistance, minDistance);
    distance = std::max(distance, 0.f);
    switch (mode) {
    case AudioRolloffMode::Logarithmic:
        // With a minDistance of 0 the quotient below would be 0 even at the source, so distance 0
        // is full and the rest silent.
        if (distance <= minDistance || minDistance <= 0.f) {
            return distance <= minDistance ? 1.f : 0.f;
        }
        return minDistance / std::min(distance, maxDistance);
    case AudioRolloffMode::Linear:
        if (distance <= minDistance) {
            return 1.f;
        }
        if (distance >= maxDistance) {
            return 0.f;
        }
        // The checks above leave minDistance < distance < maxDistance, so the divisor is above 0.
        return 1.f - (distance - minDistance) / (maxDistance - minDistance);
    case AudioRolloffMode::Custom:
        // A maxDistance of 0 reads the curve at 1.
        return std::clamp(curve.Evaluate(maxDistance > 0.f ? distance / maxDistance : 1.f), 0.f, 1.f);
    }
    return 1.f;
}

} // namespace Engine
