#include "engine/render/RenderQueue.h"

#include "engine/render/MeshCache.h"

#include <algorithm>
#include <cstring>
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

namespace {
// A float as an unsigned number in the same order (both zeros as one, as the depth order sees them).
uint32_t Ordered(float f) {
    if (f == 0.f) {
        f = 0.f;
    }
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : u | 0x80000000u;
}
constexpr int IndexBits = 20;
constexpr uint64_t IndexMask = (uint64_t{1} << IndexBits) - 1;
} // namespace

// The same order from the comparisons themselves, for queues too large for the keys.
void RenderQueue::SortByComparison() {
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
}

bool RenderQueue::SortByKeys() {
    const size_t n = items.size();
    if (n > IndexMask) {
        return false;
    }
    // The materials in use, each with the rank of its texture among theirs (equal textures, equal
    // ranks), so that a number compares as the texture strings would.
    materials.clear();
    itemMaterial.resize(n);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        const Material* m = &Of(items[i]);
        if (k >= materials.size() || materials[k].material != m) { // neighbours mostly share one
            k = 0;
            while (k < materials.size() && materials[k].material != m) {
                ++k;
            }
            if (k == materials.size()) {
                materials.push_back({m, 0});
            }
        }
        itemMaterial[i] = static_cast<uint32_t>(k);
    }
    textureOrder.resize(materials.size());
    for (size_t k = 0; k < materials.size(); ++k) {
        textureOrder[k] = static_cast<uint32_t>(k);
    }
    std::sort(textureOrder.begin(), textureOrder.end(), [&](uint32_t a, uint32_t b) {
        return materials[a].material->texture < materials[b].material->texture;
    });
    uint32_t rank = 0;
    for (size_t k = 0; k < textureOrder.size(); ++k) {
        if (k > 0 && materials[textureOrder[k - 1]].material->texture !=
                         materials[textureOrder[k]].material->texture) {
            ++rank;
        }
        materials[textureOrder[k]].textureRank = rank;
    }
    if (rank > 0xffffu) {
        return false;
    }
    // Opaque: mesh, texture, lit, double-sided; transparent (after every opaque one): farthest
    // first. The index last keeps ties in the order added.
    keys.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const DrawItem& item = items[i];
        const MaterialRank& mr = materials[itemMaterial[i]];
        const Material& m = *mr.material;
        uint64_t key;
        if (m.transparent) {
            key = (uint64_t{1} << 63) | (uint64_t{~Ordered(item.depth)} << IndexBits);
        } else {
            if (item.mesh < 0 || item.mesh > 0xffff) {
                return false;
            }
            key = (uint64_t(static_cast<uint32_t>(item.mesh)) << 46) | (uint64_t{mr.textureRank} << 30) |
                  (uint64_t{m.lit} << 29) | (uint64_t{m.doubleSided} << 28);
        }
        keys[i] = key | i;
    }
    std::sort(keys.begin(), keys.end());
    order.resize(n);
    for (size_t i = 0; i < n; ++i) {
        order[i] = static_cast<int>(keys[i] & IndexMask);
    }
    return true;
}

void RenderQueue::Build() {
    if (!SortByKeys()) {
        SortByComparison();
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
