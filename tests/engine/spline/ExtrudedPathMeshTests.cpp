/*
 * Extrudes straight two-point paths ten units long into road meshes and checks their corners,
 * winding and texture coordinates. A mesh component listens to the path it was given: rebuilding
 * the path rebuilds the mesh and raises its version, and destroying the component ends the
 * listening.
 */
#include "SplineTestSupport.h"

#include "engine/spline/ExtrudedPathMesh.h"

#include <algorithm>

namespace SplineTests {
namespace {

using Engine::Vec3;

class ExtrudedPathMeshTest : public SplineFixture {
protected:
    // The object is made a child of the path, so both share one local space. Width and thickness
    // are set before SetPath so that a build started there already uses them.
    Engine::ExtrudedPathMesh& MakeMesh(Engine::SplinePath& path, float width, float thickness) {
        auto& mesh = engine.CreateObject("Model", &path.GetTransform()).AddComponent<Engine::ExtrudedPathMesh>();
        mesh.width = width;
        mesh.thickness = thickness;
        mesh.SetPath(&path);
        return mesh;
    }
};

TEST_F(ExtrudedPathMeshTest, FlatRoadHasTheWidthAndFacesUp) {
    auto& path = MakePath({Vec3(0.f), Vec3(0.f, 0.f, 10.f)}, Engine::SplineType::Linear);
    auto& mesh = MakeMesh(path, 4.f, 0.f);
    const Engine::MeshData& m = mesh.Mesh();
    ASSERT_EQ(m.positions.size(), 4u);
    EXPECT_EQ(m.indices.size(), 6u);
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.uvs.size(), m.positions.size());
    // Each cross-section gives its left corner, then its right one, half the width from the path:
    // a width of 4 puts them at x = -2 and x = 2.
    ExpectNear(m.positions[0], Vec3(-2.f, 0.f, 0.f));
    ExpectNear(m.positions[1], Vec3(2.f, 0.f, 0.f));
    ExpectNear(m.positions[3], Vec3(2.f, 0.f, 10.f));
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]];
        const Vec3 b = m.positions[m.indices[i + 1]];
        const Vec3 c = m.positions[m.indices[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), Vec3(0.f, 1.f, 0.f)), 0.f); // counter-clockwise from above
    }
    // The texture's y coordinate grows with the distance along the path, so it ends at 10 and not
    // at 1.
    EXPECT_FLOAT_EQ(m.uvs[3].y, 10.f);
}

TEST_F(ExtrudedPathMeshTest, ThicknessAddsSidesAndBottom) {
    auto& path = MakePath({Vec3(0.f), Vec3(0.f, 0.f, 10.f)}, Engine::SplineType::Linear);
    auto& mesh = MakeMesh(path, 2.f, 0.5f);
    const Engine::MeshData& m = mesh.Mesh();
    // Four strips of 6 indices: top, bottom and two sides. That leaves none for caps at the ends.
    EXPECT_EQ(m.indices.size(), 24u);
    float lowest = 0.f;
    for (const Vec3& p : m.positions) {
        lowest = std::min(lowest, p.y);
    }
    // The thickness is added below the path, so the road surface stays at the path's height.
    EXPECT_FLOAT_EQ(lowest, -0.5f);
    for (uint32_t index : m.indices) {
        EXPECT_LT(index, m.positions.size());
    }
}

TEST_F(ExtrudedPathMeshTest, RebuildOfThePathRebuildsTheMesh) {
    auto& path = MakePath({Vec3(0.f), Vec3(0.f, 0.f, 10.f)}, Engine::SplineType::Linear);
    auto& mesh = MakeMesh(path, 2.f, 0.f);
    const int version = mesh.Version();
    path.SetPointPosition(1, Vec3(0.f, 0.f, 25.f));
    path.Rebuild();
    EXPECT_GT(mesh.Version(), version);
    // The last vertex is the right corner of the far end: half the width of 2 in x, and the moved
    // point's 25 in z.
    ExpectNear(mesh.Mesh().positions.back(), Vec3(1.f, 0.f, 25.f));
}

TEST_F(ExtrudedPathMeshTest, DestroyedMeshNoLongerListens) {
    auto& path = MakePath({Vec3(0.f), Vec3(0.f, 0.f, 10.f)}, Engine::SplineType::Linear);
    auto& mesh = MakeMesh(path, 2.f, 0.f);
    // Only the child object goes; the path survives and can still be rebuilt.
    engine.DestroyImmediate(mesh.GetSceneObject());
    path.Rebuild(); // must not reach the freed mesh (the sanitizer run checks)
    SUCCEED();
}

} // namespace
} // namespace SplineTests
