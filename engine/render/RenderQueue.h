// One camera's list of things to draw, turned into as few draw calls as possible: opaque items
// grouped by mesh and material state into instanced batches, transparent items drawn back to
// front (neighbours that share state still share a call). Plain data, no GPU involved, so the
// counts can be tested and measured anywhere.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct DrawItem {
    int mesh = -1;
    const Material* material = nullptr;
    Mat4 model{1.f};
    Vec4 color{1.f};
    // Distance along the camera's forward axis, for the transparent order.
    float depth = 0.f;
};

struct InstanceData {
    Mat4 model{1.f};
    Vec4 color{1.f};
};

struct DrawBatch {
    int mesh = -1;
    const Material* material = nullptr;
    int firstInstance = 0;
    int instanceCount = 0;
    bool transparent = false;
};

struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int instances = 0;
    int culled = 0;
    RenderStats& operator+=(const RenderStats& o) {
        drawCalls += o.drawCalls;
        triangles += o.triangles;
        instances += o.instances;
        culled += o.culled;
        return *this;
    }
};

class MeshCache;

class RenderQueue {
public:
    void Clear();
    void Add(const DrawItem& item);
    // Sorts and batches what was added; Batches() and Instances() are valid afterwards.
    void Build();

    const std::vector<DrawBatch>& Batches() const { return batches; }
    const std::vector<InstanceData>& Instances() const { return instances; }
    int ItemCount() const { return static_cast<int>(items.size()); }
    RenderStats Stats(const MeshCache& meshes) const;

    // For tests: the order Build drew in, as indices in the order added.
    const std::vector<int>& Order() const { return order; }
    // Sorts by comparing items, the way the keys are meant to; the fallback of Build.
    void SortByComparison();

private:
    // The sort as one number per item, which compares far cheaper than the items; false when a
    // queue does not fit the key (then the comparisons do it).
    bool SortByKeys();

    struct MaterialRank {
        const Material* material;
        uint32_t textureRank;
        // Rank among the materials in use by what batches them apart (texture, lit, double-sided).
        uint32_t stateRank;
    };
    std::vector<DrawItem> items;
    std::vector<int> order;
    std::vector<int> scratch;
    std::vector<MaterialRank> materials;
    // Which entry of materials a material is, by its address (open addressing, a power of two).
    std::vector<std::pair<const Material*, uint32_t>> materialSlots;
    std::vector<uint32_t> itemMaterial;
    std::vector<uint32_t> textureOrder;
    std::vector<uint64_t> keys;
    // Opaque items go into one bucket per mesh and material state, in the order added (what a
    // stable sort by those keys gives); a batch runs along one bucket.
    std::vector<int> buckets;
    std::vector<int> itemBucket;
    // Per place in the order: the bucket of an opaque item, -1 for a transparent one; empty when
    // the comparisons sorted the queue.
    std::vector<int> orderBucket;
    std::vector<DrawBatch> batches;
    std::vector<InstanceData> instances;
};

// Items that can share one instanced call.
bool SameDrawState(const DrawItem& a, const DrawItem& b);

} // namespace Engine
