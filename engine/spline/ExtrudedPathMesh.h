// A triangle mesh extruded along a path (a flat road of a given width, or a slab with thickness),
// rebuilt whenever the path is rebuilt; plain data for the renderer.
//
// Vertices are in this object's local space. Across the path the width is scaled by each point's
// size; v of the uvs runs along the path in world units divided by uvTileLength.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/spline/SplinePath.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices; // triangles, counter-clockwise seen from outside
    void Clear();
};

class ExtrudedPathMesh : public Component {
public:
    float width = 1.f;
    // 0 builds only the top surface; more adds the sides and the bottom.
    float thickness = 0.f;
    float uvTileLength = 1.f;

    ~ExtrudedPathMesh() override;

    // Follows this path's rebuilds from now on (none stops following) and builds at once.
    void SetPath(SplinePath* path);
    SplinePath* GetPath() const { return path.Get(); }

    void Build();
    const MeshData& Mesh() const { return mesh; }
    // Goes up on every build, so the renderer knows when to upload again.
    int Version() const { return version; }

    void OnDestroy() override { SetPath(nullptr); }

private:
    void AddStrip(const std::vector<Vec3>& left, const std::vector<Vec3>& right, const Vec3* normalsOrNull,
                  const std::vector<Vec3>& sampleNormals, const std::vector<float>& along);

    Ref<SplinePath> path;
    int listenerId = 0;
    MeshData mesh;
    int version = 0;
};

} // namespace Engine
