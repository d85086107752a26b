// The meshes the renderer draws, made once per distinct shape and kept by id, so that every
// object of the same shape shares one mesh (and one instanced draw). Path meshes are copied in
// and refreshed when their version changes. Version() lets a GPU backend know what to upload.
#pragma once

#include "engine/render/Shapes.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine {

class MeshCache {
public:
    MeshCache() : serial(++made) {}
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    int ForShape(const ShapeParams& params);
    // owner identifies the source (an object id); a new version replaces the copy.
    int ForDynamic(uint64_t owner, int version, const MeshData& data);

    const MeshData& Data(int id) const { return entries[static_cast<size_t>(id)].data; }
    const BoundingSphere& Bounds(int id) const { return entries[static_cast<size_t>(id)].bounds; }
    int Version(int id) const { return entries[static_cast<size_t>(id)].version; }
    int TriangleCount(int id) const { return static_cast<int>(Data(id).indices.size() / 3); }
    int Count() const { return static_cast<int>(entries.size()); }
    // Tells caches apart, so that an id kept from one is never used with another made later at the
    // same address.
    uint64_t Serial() const { return serial; }

private:
    struct Entry {
        MeshData data;
        BoundingSphere bounds;
        int version = 0;
        int sourceVersion = -1;
    };
    int Add(MeshData data);

    std::vector<Entry> entries;
    std::vector<std::pair<ShapeParams, int>> shapes;
    std::unordered_map<uint64_t, int> dynamic;
    uint64_t serial;
    static inline uint64_t made = 0;
};

} // namespace Engine
