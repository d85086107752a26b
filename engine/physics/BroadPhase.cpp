#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {

// Maps a float to an unsigned key with the same order.
uint32_t OrderedKey(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

int SpreadAxis(const std::vector<Aabb>& boxes) {
    Vec3 sum{0.f};
    Vec3 sumSq{0.f};
    for (const Aabb& b : boxes) {
        Vec3 c = b.Center();
        sum += c;
        sumSq += c * c;
    }
    float n = static_cast<float>(boxes.size());
    Vec3 variance = sumSq / n - (sum / n) * (sum / n);
    int axis = 0;
    if (variance.y > variance[axis]) {
        axis = 1;
    }
    if (variance.z > variance[axis]) {
        axis = 2;
    }
    return axis;
}

} // namespace

int BroadPhase::Sort(const std::vector<Aabb>& boxes) {
    // The spread changes slowly; any axis finds the same pairs, a good one only finds them sooner.
    if (boxes.size() != items.size() || axisAge++ >= 30) {
        sweepAxis = SpreadAxis(boxes);
        axisAge = 0;
    }
    const int axis = sweepAxis;
    // Boxes barely move between steps: the last order, with fresh keys, is nearly sorted already,
    // and an insertion sort finishes it in one pass. Only when it is far off does the radix sort run.
    if (items.size() == boxes.size() && !items.empty()) {
        for (uint64_t& item : items) {
            const uint32_t i = static_cast<uint32_t>(item & 0xFFFFFFFFu);
            item = (static_cast<uint64_t>(OrderedKey(boxes[i].min[axis])) << 32) | i;
        }
        size_t moves = 0;
        const size_t limit = 4 * items.size() + 64;
        for (size_t i = 1; i < items.size() && moves <= limit; ++i) {
            const uint64_t item = items[i];
            size_t j = i;
            while (j > 0 && items[j - 1] > item) {
                items[j] = items[j - 1];
                --j;
                ++moves;
            }
            items[j] = item;
        }
        if (moves <= limit) {
            return axis;
        }
    }
    items.resize(boxes.size());
    scratch.resize(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        items[i] = (static_cast<uint64_t>(OrderedKey(boxes[i].min[axis])) << 32) | static_cast<uint32_t>(i);
    }
    // Least significant digit first over the key's four bytes; a byte all items share is skipped.
    for (int shift = 32; shift < 64; shift += 8) {
        size_t counts[257] = {};
        for (uint64_t item : items) {
            ++counts[((item >> shift) & 0xFF) + 1];
        }
        if (std::any_of(std::begin(counts), std::end(counts), [&](size_t c) { return c == items.size(); })) {
            continue;
        }
        for (int d = 0; d < 256; ++d) {
            counts[d + 1] += counts[d];
        }
        for (uint64_t item : items) {
            scratch[counts[(item >> shift) & 0xFF]++] = item;
        }
        items.swap(scratch);
    }
    return axis;
}

void BroadPhase::FindPairs(const std::vector<Aabb>& boxes, std::vector<std::pair<int, int>>& pairs) {
    pairs.clear();
    if (boxes.size() < 2) {
        return;
    }
    const int axis = Sort(boxes);
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        const int a = static_cast<int>(items[i] & 0xFFFFFFFFu);
        const Aabb& boxA = boxes[static_cast<size_t>(a)];
        const float end = boxA.max[axis];
        for (size_t j = i + 1; j < n; ++j) {
            const int b = static_cast<int>(items[j] & 0xFFFFFFFFu);
            const Aabb& boxB = boxes[static_cast<size_t>(b)];
            if (boxB.min[axis] > end) {
                break;
            }
            if (boxA.Overlaps(boxB)) {
                pairs.emplace_back(std::min(a, b), std::max(a, b));
            }
        }
    }
}

void BroadPhase::FindPairsWithMoving(const std::vector<Aabb>& boxes, const std::vector<uint8_t>& moving,
                                     std::vector<std::pair<int, int>>& pairs) {
    pairs.clear();
    if (boxes.size() < 2) {
        return;
    }
    const int axis = Sort(boxes);
    const size_t n = items.size();
    movingAt.clear();
    for (size_t i = 0; i < n; ++i) {
        if (moving[items[i] & 0xFFFFFFFFu]) {
            movingAt.push_back(static_cast<uint32_t>(i));
        }
    }
    if (movingAt.empty()) {
        return;
    }
    // A moving box sweeps everything after it; a still one only the moving boxes after it. Each
    // pair with a moving box is met once, from whichever of the two comes first.
    size_t nextMoving = 0;
    for (size_t i = 0; i < n; ++i) {
        const int a = static_cast<int>(items[i] & 0xFFFFFFFFu);
        const Aabb& boxA = boxes[static_cast<size_t>(a)];
        const float end = boxA.max[axis];
        while (nextMoving < movingAt.size() && movingAt[nextMoving] <= i) {
            ++nextMoving;
        }
        auto visit = [&](size_t j) {
            const int b = static_cast<int>(items[j] & 0xFFFFFFFFu);
            const Aabb& boxB = boxes[static_cast<size_t>(b)];
            if (boxB.min[axis] > end) {
                return false;
            }
            if (boxA.Overlaps(boxB)) {
                pairs.emplace_back(std::min(a, b), std::max(a, b));
            }
            return true;
        };
        if (moving[static_cast<size_t>(a)]) {
            for (size_t j = i + 1; j < n && visit(j); ++j) {
            }
        } else {
            for (size_t k = nextMoving; k < movingAt.size() && visit(movingAt[k]); ++k) {
            }
        }
    }
}

void BroadPhase::FindPairsOfMoving(const std::vector<Aabb>& boxes, const std::vector<uint8_t>& moving,
                                   bool sameBoxes, std::vector<std::pair<int, int>>& pairs) {
    pairs.clear();
    const size_t n = boxes.size();
    // Now and then the order is made anew, which also chooses the axis again and tightens the
    // longest box.
    if (!sameBoxes || n != slotOf.size() || n != items.size() || ++keptAge > 120) {
        keptAge = 0;
        items.clear(); // a fresh radix sort along a freshly chosen axis, not a mend
        const int axis = n > 0 ? Sort(boxes) : 0;
        slotOf.resize(n);
        longest = 0.f;
        for (size_t k = 0; k < n; ++k) {
            const uint32_t i = static_cast<uint32_t>(items[k] & 0xFFFFFFFFu);
            slotOf[i] = static_cast<uint32_t>(k);
            longest = std::max(longest, boxes[i].max[axis] - boxes[i].min[axis]);
        }
    }
    if (n < 2) {
        return;
    }
    const int axis = sweepAxis;
    auto put = [&](size_t k, uint64_t item) {
        items[k] = item;
        slotOf[item & 0xFFFFFFFFu] = static_cast<uint32_t>(k);
    };
    // Each moving box takes its new key and is moved to its place among the others, which are still
    // in order among themselves.
    for (size_t i = 0; i < n; ++i) {
        if (!moving[i]) {
            continue;
        }
        const uint64_t item = (static_cast<uint64_t>(OrderedKey(boxes[i].min[axis])) << 32) | i;
        longest = std::max(longest, boxes[i].max[axis] - boxes[i].min[axis]);
        size_t k = slotOf[i];
        while (k > 0 && items[k - 1] > item) {
            put(k, items[k - 1]);
            --k;
        }
        while (k + 1 < n && items[k + 1] < item) {
            put(k, items[k + 1]);
            ++k;
        }
        put(k, item);
    }
    // A pair of two moving boxes is reported from the one with the lower index.
    for (size_t i = 0; i < n; ++i) {
        if (!moving[i]) {
            continue;
        }
        const Aabb& a = boxes[i];
        const int ia = static_cast<int>(i);
        auto visit = [&](size_t k) {
            const size_t j = static_cast<size_t>(items[k] & 0xFFFFFFFFu);
            if ((!moving[j] || j > i) && a.Overlaps(boxes[j])) {
                const int ib = static_cast<int>(j);
                pairs.emplace_back(std::min(ia, ib), std::max(ia, ib));
            }
        };
        const size_t at = slotOf[i];
        for (size_t k = at + 1; k < n && boxes[items[k] & 0xFFFFFFFFu].min[axis] <= a.max[axis]; ++k) {
            visit(k);
        }
        const float reach = a.min[axis] - longest;
        for (size_t k = at; k-- > 0 && boxes[items[k] & 0xFFFFFFFFu].min[axis] >= reach;) {
            visit(k);
        }
    }
}

} // namespace Engine
