/*
 * Builds a mesh for each shape in a table and holds them all to the same rules: expected counts,
 * unit normals, triangles that face the way their normals do, and the requested extents. Separate
 * tests cover a rounded box with no radius and the sphere that bounds a box. The last test drives
 * the mesh cache, where equal parameters share one handle and a caller's own mesh is replaced only
 * when its source version changes.
 */
#include "engine/render/MeshCache.h"
#include "engine/render/Shapes.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct ShapeCase {
    const char* name;
    ShapeParams params;
    size_t vertices;
    size_t indices;
    bool convex; // normals point away from the centre
};

class ShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, CountsNormalsAndWinding) {
    const ShapeCase& c = GetParam();
    MeshData m = MakeShape(c.params);
    EXPECT_EQ(m.positions.size(), c.vertices);
    EXPECT_EQ(m.indices.size(), c.indices);
    // Asserted rather than expected, because the loops below index the normals by vertex number.
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
        EXPECT_NEAR(glm::length(m.normals[i]), 1.f, 1e-4f) << "vertex " << i;
        if (c.convex) {
            // The position doubles as the direction from the centre, which works only for shapes
            // built around the origin. The small negative limit absorbs rounding.
            EXPECT_GE(glm::dot(m.normals[i], m.positions[i]), -1e-4f) << "vertex " << i;
        }
    }
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        ASSERT_LT(m.indices[t + 2], m.positions.size());
        Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], d = m.positions[m.indices[t + 2]];
        Vec3 face = glm::cross(b - a, d - a);
        if (glm::length(face) < 1e-7f) {
            continue; // pole triangles of spheres collapse to a line
        }
        // The sum of the corner normals is not scaled to unit length, since only the sign of the
        // dot product matters.
        Vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        EXPECT_GT(glm::dot(face, n), 0.f) << "triangle " << t / 3 << " winds inwards";
    }
    // Every shape fits the size it was asked for.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    EXPECT_NEAR(hi.x - lo.x, c.params.size.x, 1e-3f);
    if (c.params.kind != ShapeKind::Quad) {
        EXPECT_NEAR(hi.y - lo.y, c.params.size.y, 1e-3f);
    }
}

// A box has 24 vertices, not 8, because each of its 6 faces needs 4 corners with its own normal;
// 12 triangles give 36 indices.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    testing::Values(ShapeCase{"Box", {ShapeKind::Box, {2, 1, 3}, 0, 8}, 24, 36, true},
                    ShapeCase{"RoundedBox", {ShapeKind::RoundedBox, {1, 2, 1}, 0.2f, 4}, 96, 324, true},
                    ShapeCase{"Cylinder", {ShapeKind::Cylinder, {1, 2, 1}, 0, 8}, 38, 96, true},
                    ShapeCase{"Sphere", {ShapeKind::Sphere, {1, 1, 2}, 0, 8}, 45, 192, true},
                    ShapeCase{"Capsule", {ShapeKind::Capsule, {0.5f, 2, 0.5f}, 0, 8}, 54, 240, true},
                    ShapeCase{"Quad", {ShapeKind::Quad, {3, 1, 2}, 0, 8}, 4, 6, false}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// With a radius of 0 the last argument adds no vertices: 24 is the plain box's count.
TEST(Shapes, RoundedBoxWithoutRadiusIsABox) {
    MeshData m = MakeRoundedBox({1, 1, 1}, 0.f, 3);
    EXPECT_EQ(m.positions.size(), 24u);
}

TEST(Shapes, BoundsEncloseTheMesh) {
    BoundingSphere b = BoundsOf(MakeBox({2, 2, 2}));
    EXPECT_NEAR(glm::length(b.center), 0.f, 1e-5f);
    // Half of each edge is 1, so a corner lies sqrt(1 + 1 + 1) from the centre.
    EXPECT_NEAR(b.radius, std::sqrt(3.f), 1e-4f);
}

TEST(MeshCache, SharesEqualShapesAndRefreshesPathMeshes) {
    MeshCache cache;
    int a = cache.ForShape({ShapeKind::Box, {1, 1, 1}});
    EXPECT_EQ(cache.ForShape({ShapeKind::Box, {1, 1, 1}}), a);
    EXPECT_NE(cache.ForShape({ShapeKind::Box, {1, 2, 1}}), a);

    MeshData strip = MakeQuad({1, 1, 1});
    int d = cache.ForDynamic(42, 1, strip);
    int before = cache.Version(d);
    // A different mesh under the same key and version shows that the contents are not compared:
    // the quad's two triangles stay until version 2 arrives.
    EXPECT_EQ(cache.ForDynamic(42, 1, MakeBox({1, 1, 1})), d);
    EXPECT_EQ(cache.Version(d), before) << "same source version: no copy";
    EXPECT_EQ(cache.TriangleCount(d), 2);
    cache.ForDynamic(42, 2, MakeBox({1, 1, 1}));
    EXPECT_GT(cache.Version(d), before);
    EXPECT_EQ(cache.TriangleCount(d), 12);
}

} // namespace
} // namespace Engine
