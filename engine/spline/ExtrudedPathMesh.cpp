/*
 * Sweeps a flat ribbon or a slab along a spline's samples and keeps the triangles in step with the
 * path. SetPath registers Build as a rebuild listener, so each rebuild of the path regenerates the
 * mesh. Build turns the samples into rails of corner points in this object's space and hands them
 * in pairs to AddStrip, which appends to the shared mesh. The stored listener id belongs to the
 * current path, so it has to be removed there before the path is replaced.
 */
#include "engine/spline/ExtrudedPathMesh.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {

void MeshData::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
}

ExtrudedPathMesh::~ExtrudedPathMesh() {
    if (SplinePath* p = path.Get()) {
        p->RemoveRebuildListener(listenerId);
    }
}

void ExtrudedPathMesh::SetPath(SplinePath* value) {
    if (SplinePath* old = path.Get()) {
        old->RemoveRebuildListener(listenerId);
    }
    // Listener ids start at 1, so 0 matches none and a later removal with it does nothing.
    listenerId = 0;
    path = value;
    if (value) {
        listenerId = value->AddRebuildListener(*this, [this] { Build(); });
    }
    // With no path this empties the mesh and still raises the version, so the change is noticed.
    Build();
}

// One quad strip between two rails of vertices, each pair of neighbouring samples making two
// triangles; the normal is per sample (or one for the whole strip).
void ExtrudedPathMesh::AddStrip(const std::vector<Vec3>& left, const std::vector<Vec3>& right,
                                const Vec3* normalOrNull, const std::vector<Vec3>& sampleNormals,
                                const std::vector<float>& along) {
    // Indices count from the start of the whole mesh: with 3 samples, the second strip begins at
    // vertex 6.
    const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    const size_t n = left.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec3 normal = normalOrNull ? *normalOrNull : sampleNormals[i];
        mesh.positions.push_back(left[i]);
        mesh.positions.push_back(right[i]);
        mesh.normals.push_back(normal);
        mesh.normals.push_back(normal);
        mesh.uvs.push_back(Vec2(0.f, along[i]));
        mesh.uvs.push_back(Vec2(1.f, along[i]));
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const uint32_t l0 = base + static_cast<uint32_t>(2 * i);
        const uint32_t r0 = l0 + 1;
        const uint32_t l1 = l0 + 2;
        const uint32_t r1 = l0 + 3;
        // The first quad of a mesh gives triangles 0 2 1 and 1 2 3. Exchanging the two rails would
        // turn the face over.
        mesh.indices.insert(mesh.indices.end(), {l0, l1, r0, r0, l1, r1});
    }
}

void ExtrudedPathMesh::Build() {
    mesh.Clear();
    ++version;
    SplinePath* p = path.Get();
    if (!p || p->Samples().size() < 2) {
        return;
    }
    const auto& samples = p->Samples();
    const Transform& pathTransform = p->GetTransform();
    const Transform& own = GetTransform();
    auto toLocalPoint = [&](const Vec3& pathLocal) {
        // Goes through world space because the two objects may have different transforms; both are
        // read as they stand at this build.
        return own.InverseTransformPoint(pathTransform.TransformPoint(pathLocal));
    };
    auto toLocalDirection = [&](const Vec3& pathLocal) {
        return glm::normalize(own.InverseTransformDirection(pathTransform.TransformDirection(pathLocal)));
    };
    const size_t n = samples.size();
    std::vector<Vec3> topLeft(n), topRight(n), bottomLeft(n), bottomRight(n), up(n), down(n), outLeft(n),
        outRight(n);
    std::vector<float> along(n);
    for (size_t i = 0; i < n; ++i) {
        const SplineSample& s = samples[i];
        const Vec3 right = glm::normalize(glm::cross(s.up, s.direction));
        // Half the width to each side: width 2 at size 1.5 gives 1.5.
        const Vec3 half = right * (width * 0.5f * s.size);
        topLeft[i] = toLocalPoint(s.position - half);
        topRight[i] = toLocalPoint(s.position + half);
        bottomLeft[i] = toLocalPoint(s.position - half - s.up * thickness);
        bottomRight[i] = toLocalPoint(s.position + half - s.up * thickness);
        up[i] = toLocalDirection(s.up);
        down[i] = -up[i];
        outLeft[i] = toLocalDirection(-right);
        outRight[i] = toLocalDirection(right);
        // Distance 10 with a tile length of 4 gives v = 2.5; a length of 0 or less keeps the plain
        // distance and avoids the division.
        along[i] = uvTileLength > 0.f ? s.distance / uvTileLength : s.distance;
    }
    AddStrip(topLeft, topRight, nullptr, up, along);
    if (thickness > 0.f) {
        // The rail order decides which way a face looks, so the bottom passes its right rail first
        // to face down.
        AddStrip(bottomRight, bottomLeft, nullptr, down, along);
        AddStrip(bottomLeft, topLeft, nullptr, outLeft, along);
        AddStrip(topRight, bottomRight, nullptr, outRight, along);
    }
}

} // namespace Engine
