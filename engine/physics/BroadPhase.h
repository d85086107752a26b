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

    // The same pairs as FindPairsWithMoving, for a caller that promises, with sameBoxes, that every
    // box not marked moving is the box it was at the last call, at the same index. Then only the
    // moving boxes are put back in order and swept, each over the boxes near it: a step in which
    // few boxes move costs as much as they do, whatever the number of boxes standing still.
    void FindPairsOfMoving(const std::vector<Aabb>& boxes, const std::vector<uint8_t>& moving, bool sameBoxes,
                           std::vector<std::pair<int, int>>& pairs);

private:
    // Sorts the boxes by their lower bound along the axis where they spread most; returns the axis.
    int Sort(const std::vector<Aabb>& boxes);

    std::vector<uint64_t> items;
    std::vector<uint64_t> scratch;
    std::vector<uint32_t> movingAt;
    int sweepAxis = 0;
    int axisAge = 0;
    // Kept order for FindPairsOfMoving: where each box stands in items, and the longest box along
    // the sweep axis (only ever raised between rebuilds), which bounds how far back a sweep looks.
    std::vector<uint32_t> slotOf;
    float longest = 0.f;
    int keptAge = 0;
};

} // namespace Engine
