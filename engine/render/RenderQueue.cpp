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
    orderBucket.clear();
    if (n > IndexMask) {
        return false;
    }
    // The materials in use, each with the rank of its texture among theirs (equal textures, equal
    // ranks), so that a number compares as the texture strings would.
    materials.clear();
    itemMaterial.resize(n);
    if (materialSlots.empty()) {
        materialSlots.resize(64);
    }
    std::fill(materialSlots.begin(), materialSlots.end(), std::pair<const Material*, uint32_t>{nullptr, 0});
    auto slotOf = [this](const Material* m) -> std::pair<const Material*, uint32_t>& {
        const size_t mask = materialSlots.size() - 1;
        size_t at = (reinterpret_cast<uintptr_t>(m) >> 4) * 0x9E3779B97F4A7C15ull >> 40 & mask;
        while (materialSlots[at].first && materialSlots[at].first != m) {
            at = (at + 1) & mask;
        }
        return materialSlots[at];
    };
    uint32_t k = 0;
    int maxMesh = -1;
    for (size_t i = 0; i < n; ++i) {
        const Material* m = &Of(items[i]);
        if (k >= materials.size() || materials[k].material != m) { // neighbours often share one
            auto& slot = slotOf(m);
            if (!slot.first) {
                slot = {m, static_cast<uint32_t>(materials.size())};
                materials.push_back({m, 0, 0});
                if (materials.size() * 2 > materialSlots.size()) { // kept at most half full
                    materialSlots.assign(materialSlots.size() * 2, {nullptr, 0});
                    for (uint32_t j = 0; j < materials.size(); ++j) {
                        slotOf(materials[j].material) = {materials[j].material, j};
                    }
                }
            }
            k = slotOf(m).second;
        }
        itemMaterial[i] = k;
        maxMesh = std::max(maxMesh, items[i].mesh);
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
    // The state of a material as one number in the order of the sort: texture, lit, double-sided.
    auto state = [](const MaterialRank& mr) {
        return (mr.textureRank << 2) | (uint32_t{mr.material->lit} << 1) | uint32_t{mr.material->doubleSided};
    };
    std::sort(textureOrder.begin(), textureOrder.end(),
              [&](uint32_t a, uint32_t b) { return state(materials[a]) < state(materials[b]); });
    uint32_t states = 0;
    for (size_t k = 0; k < textureOrder.size(); ++k) {
        if (k > 0 && state(materials[textureOrder[k - 1]]) != state(materials[textureOrder[k]])) {
            ++states;
        }
        materials[textureOrder[k]].stateRank = states;
    }
    ++states;
    // Opaque: by mesh, then texture, lit, double-sided, ties in the order added, which is counting
    // the items into one bucket per (mesh, state). Transparent (after every opaque one): farthest
    // first, sorted as keys with the index last.
    const size_t bucketCount = static_cast<size_t>(maxMesh + 1) * states;
    if (maxMesh > 0xffff || bucketCount > 4 * n + 4096) {
        return false;
    }
    buckets.assign(bucketCount + 1, 0);
    itemBucket.resize(n);
    keys.clear();
    for (size_t i = 0; i < n; ++i) {
        const DrawItem& item = items[i];
        const MaterialRank& mr = materials[itemMaterial[i]];
        if (mr.material->transparent) {
            keys.push_back((uint64_t{~Ordered(item.depth)} << IndexBits) | i);
            itemBucket[i] = -1;
            continue;
        }
        if (item.mesh < 0) {
            return false;
        }
        const int b = item.mesh * static_cast<int>(states) + static_cast<int>(mr.stateRank);
        itemBucket[i] = b;
        ++buckets[static_cast<size_t>(b) + 1];
    }
    for (size_t b = 1; b <= bucketCount; ++b) {
        buckets[b] += buckets[b - 1];
    }
    order.resize(n);
    orderBucket.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const int b = itemBucket[i];
        if (b >= 0) {
            const int at = buckets[static_cast<size_t>(b)]++;
            order[static_cast<size_t>(at)] = static_cast<int>(i);
            orderBucket[static_cast<size_t>(at)] = b;
        }
    }
    std::sort(keys.begin(), keys.end());
    const size_t opaque = n - keys.size();
    for (size_t t = 0; t < keys.size(); ++t) {
        order[opaque + t] = static_cast<int>(keys[t] & IndexMask);
        orderBucket[opaque + t] = -1;
    }
    return true;
}

void RenderQueue::Build() {
    if (!SortByKeys()) {
        SortByComparison();
        orderBucket.clear();
    }
    batches.clear();
    instances.clear();
    instances.reserve(items.size());
    const bool bucketed = !orderBucket.empty();
    for (size_t k = 0; k < order.size(); ++k) {
        const DrawItem& item = items[static_cast<size_t>(order[k])];
        bool joins = false;
        if (!batches.empty()) {
            // Neighbours in one opaque bucket share the state; transparent ones are compared.
            if (bucketed && orderBucket[k] >= 0) {
                joins = orderBucket[k] == orderBucket[k - 1];
            } else if (!bucketed || orderBucket[k - 1] < 0) {
                joins = SameDrawState(items[static_cast<size_t>(order[k - 1])], item);
            }
        }
        if (!joins) {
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
