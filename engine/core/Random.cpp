/*
 * Every draw advances one 64-bit state and scrambles its old value into 32 bits, so the same seed
 * and calls repeat the same numbers.
 */
#include "engine/core/Random.h"

namespace Engine {

void Random::SetSeed(uint64_t seed) {
    state = 0;
    // The generator needs an odd increment to reach its full period.
    increment = (seed << 1u) | 1u;
    NextUInt();
    state += seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

float Random::Value() {
    // 24 bits fit a float's mantissa exactly, so 0 and 1 are both reachable and evenly spaced.
    constexpr uint32_t steps = (1u << 24) - 1u;
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>(steps);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // Widening first keeps the full int range from overflowing.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

} // namespace Engine
