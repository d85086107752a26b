// Seedable random numbers (PCG32). Float ranges include both ends; int ranges exclude the top.
#pragma once

#include <cstdint>

namespace Engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { SetSeed(seed); }

    void SetSeed(uint64_t seed);
    uint32_t NextUInt();
    // A float in [0, 1], both ends reachable.
    float Value();
    // A float in [min, max], both ends reachable; the arguments may come in either order.
    float Range(float min, float max);
    // An int in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);

private:
    uint64_t state = 0;
    uint64_t increment = 0;
};

} // namespace Engine
