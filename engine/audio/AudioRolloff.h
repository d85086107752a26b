// How a 3D sound fades with distance from the listener.
#pragma once

#include <vector>

namespace Engine {

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

// A curve of attenuation (0..1) over normalised distance (distance / maxDistance), straight
// between keys and flat beyond the first and last. The default falls from 1 at 0 to 0 at 1.
struct RolloffCurve {
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys{{0.f, 1.f}, {1.f, 0.f}};

    float Evaluate(float time) const;
};

// Attenuation at a distance:
//   Logarithmic: 1 up to minDistance, then minDistance / distance, held from maxDistance on;
//   Linear:      1 up to minDistance, falling straight to 0 at maxDistance;
//   Custom:      the curve at distance / maxDistance (minDistance plays no part).
float RolloffAttenuation(AudioRolloffMode mode, float minDistance, float maxDistance, const RolloffCurve& curve,
                         float distance);

} // namespace Engine
