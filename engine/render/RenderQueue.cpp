#include "engine/render/RenderQueue.h"

#include "engine/render/MeshCache.h"

#include <algorithm>
#include <tuple>

namespace Engine {

namespace {
const Material& Of(const DrawItem& i) { return i.material ? *i.material : DefaultMaterial(); }

// Materials that draw alike batch together even when they are different assets: the colour
// travels with each instance.
// References, not copies: the sort compares keys many times a frame.
auto StateKey(const DrawItem& i) {
    const Material& m = Of(i);
    return std::tie(i.mesh, m.texture, m.lit, m.doubleSided);
}
} // namespace

bool SameDrawState(const DrawItem& a, const DrawItem& b) {
    return Of(a).transparent == Of(b).transparent && StateKey(a) == StateKey(b);
}

void RenderQueue::Clear() {
    items.clear();
    order.clear();
    batches.clear();
    instances.clear();
}

void RenderQueue::Add(const DrawItem& item) { items.push_back(item); }

void RenderQueue::Build() {
    order.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    auto transparent = [&](int i) { return Of(items[static_cast<size_t>(i)]).transparent; };
    auto before = [&](int a, int b) {
        const DrawItem& x = items[static_cast<size_t>(a)];
        const DrawItem& y = items[static_cast<size_t>(b)];
        bool tx = transparent(a), ty = transparent(b);
        if (tx != ty) {
            return !tx;
        }
        if (tx) {
            return x.depth > y.depth;
        }
        return StateKey(x) < StateKey(y);
    };
    // A stable merge sort (ties stay in the order added) on a buffer kept between frames, where
    // std::stable_sort would allocate one every frame.
    scratch.resize(order.size());
    for (size_t width = 1; width < order.size(); width *= 2) {
        for (size_t lo = 0; lo < order.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, order.size());
            const size_t hi = std::min(lo + 2 * width, order.size());
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                scratch[k++] = before(order[j], order[i]) ? order[j++] : order[i++];
            }
            while (i < mid) {
                scratch[k++] = order[i++];
            }
            while (j < hi) {
                scratch[k++] = order[j++];
            }
        }
        order.swap(scratch);
    }
    batches.clear();
    instances.clear();
    instances.reserve(items.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const DrawItem& item = items[static_cast<size_t>(order[k])];
        if (batches.empty() || !SameDrawState(items[static_cast<size_t>(order[k - 1])], item)) {
            DrawBatch b;
            b.mesh = item.mesh;
            b.material = &Of(item);
            b.firstInstance = static_cast<int>(instances.size());
            b.transparent = Of(item).transparent;
            batches.push_back(b);
        }
        instances.push_back({item.model, item.color});
        ++batches.back().instanceCount;
    }
}

RenderStats RenderQueue::Stats(const MeshCache& meshes) const {
    RenderStats s;
    s.drawCalls = static_cast<int>(batches.size());
    for (const DrawBatch& b : batches) {
        s.triangles += static_cast<long long>(meshes.TriangleCount(b.mesh)) * b.instanceCount;
    }
    s.instances = static_cast<int>(instances.size());
    return s;
}

} // namespace Engine
