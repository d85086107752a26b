/*
 * Hands out mesh ids that are indexes into one growing list. Nothing is removed, so an id stays
 * good for the cache's life.
 */
#include "engine/render/MeshCache.h"

namespace Engine {

int MeshCache::Add(MeshData data) {
    Entry e;
    // The bounds come first, because the move on the next line takes the contents of data away.
    e.bounds = BoundsOf(data);
    e.data = std::move(data);
    entries.push_back(std::move(e));
    return static_cast<int>(entries.size()) - 1;
}

int MeshCache::ForShape(const ShapeParams& params) {
    // Few distinct shapes exist in a level, so a linear scan beats hashing floats.
    for (const auto& [p, id] : shapes) {
        if (p == params) {
            return id;
        }
    }
    int id = Add(MakeShape(params));
    shapes.emplace_back(params, id);
    return id;
}

int MeshCache::ForDynamic(uint64_t owner, int version, const MeshData& data) {
    auto it = dynamic.find(owner);
    if (it == dynamic.end()) {
        int id = Add(data);
        entries[static_cast<size_t>(id)].sourceVersion = version;
        dynamic.emplace(owner, id);
        return id;
    }
    Entry& e = entries[static_cast<size_t>(it->second)];
    // Any difference counts: going from 5 back to 4 refreshes too, under the same id.
    if (e.sourceVersion != version) {
        e.data = data;
        e.bounds = BoundsOf(data);
        e.sourceVersion = version;
        ++e.version;
    }
    return it->second;
}

} // namespace Engine
