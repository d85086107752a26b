// Finds the pairs of overlapping bounding boxes by sorting them along the axis where they spread
// most and sweeping once. The sort is a radix sort, so the cost grows linearly with the number of
// boxes while their density stays the same; from one step to the next the last order is mended
// by an insertion sort, which is one pass when the boxes barely moved.
#pragma once

#include "engine/physics/Shapes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

class BroadPhase {
public:
    // Fills pairs with (i, j), i < j, for every two boxes that overlap. Keeps its buffers between
    // calls so that a steady scene allocates nothing.
    void FindPairs(const std::vector<Aabb>& boxes, std::vector<std::pair<int, int>>& pairs);
    // The same, but only the pairs with at least one box marked as moving: boxes that stand still
    // are never swept against each other, so a pile of them costs as much as its size, not its square.
    void FindPairsWithMoving(const std::vector<Aabb>& boxes, const std::vector<uint8_t>& moving,
                             std::vector<std::pair<int, int>>& pairs);

private:
    // Sorts the boxes by their lower bound along the axis where they spread most; returns the axis.
    int Sort(const std::vector<Aabb>& boxes);

    std::vector<uint64_t> items;
    std::vector<uint64_t> scratch;
    std::vector<uint32_t> movingAt;
    int sweepAxis = 0;
    int axisAge = 0;
};

} // namespace Engine
