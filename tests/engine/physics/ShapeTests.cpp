/*
 * Checks the shape functions on their own, without an engine or a world: overlap, contacts between
 * shapes or with the ground, and ray hits. Small builders make each WorldShape directly in world
 * space. Overlaps and rays run as tables, one test body for all cases, while the contact tests
 * call the functions themselves and read the ContactSet they fill.
 */
#include "engine/physics/Shapes.h"

#include <gtest/gtest.h>

namespace PhysicsTests {
namespace {

using namespace Engine;

WorldShape SphereAt(const Vec3& c, float r) {
    WorldShape s;
    s.type = ShapeType::Sphere;
    s.center = c;
    s.radius = r;
    return s;
}

WorldShape BoxAt(const Vec3& c, const Vec3& half, const Vec3& eulerDegrees = Vec3(0.f)) {
    WorldShape s;
    s.type = ShapeType::Box;
    s.center = c;
    s.halfExtents = half;
    s.rotation = EulerToQuat(eulerDegrees);
    return s;
}

// The axis is normalized here, so it may have any length but zero. The caps lie beyond
// halfSegment, which makes the half length halfSegment + r.
WorldShape CapsuleAt(const Vec3& c, const Vec3& axis, float halfSegment, float r) {
    WorldShape s;
    s.type = ShapeType::Capsule;
    s.center = c;
    s.axis = glm::normalize(axis);
    s.halfSegment = halfSegment;
    s.radius = r;
    return s;
}

struct OverlapCase {
    const char* name;
    WorldShape a;
    WorldShape b;
    bool overlap;
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// The shape types can meet in either order, and the answer must not depend on it.
TEST_P(OverlapTest, IsSymmetricAndExact) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(Overlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(Overlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
}

const Vec3 X{1, 0, 0};
const Vec3 Y{0, 1, 0};

INSTANTIATE_TEST_SUITE_P(
    Pairs, OverlapTest,
    ::testing::Values(
        OverlapCase{"spheres apart", SphereAt({0, 0, 0}, 1), SphereAt({2.01f, 0, 0}, 1), false},
        OverlapCase{"spheres overlapping", SphereAt({0, 0, 0}, 1), SphereAt({1.9f, 0, 0}, 1), true},
        OverlapCase{"sphere near a box corner", SphereAt({1.6f, 1.6f, 0}, 0.8f), BoxAt({0, 0, 0}, Vec3(1)), false},
        OverlapCase{"sphere on a box face", SphereAt({1.7f, 0, 0}, 0.8f), BoxAt({0, 0, 0}, Vec3(1)), true},
        OverlapCase{"sphere inside a box", SphereAt({0.1f, 0, 0}, 0.1f), BoxAt({0, 0, 0}, Vec3(1)), true},
        OverlapCase{"boxes apart", BoxAt({0, 0, 0}, Vec3(1)), BoxAt({2.1f, 0, 0}, Vec3(1)), false},
        OverlapCase{"turned box reaches", BoxAt({0, 0, 0}, Vec3(1)), BoxAt({2.3f, 0, 0}, Vec3(1), {0, 45, 0}), true},
        OverlapCase{"turned box misses", BoxAt({0, 0, 0}, Vec3(1)), BoxAt({2.5f, 0, 0}, Vec3(1), {0, 45, 0}), false},
        OverlapCase{"crossed capsules", CapsuleAt({0, 0, 0}, X, 2, 0.5f), CapsuleAt({0, 0, 0.9f}, Y, 2, 0.5f), true},
        OverlapCase{"parallel capsules apart", CapsuleAt({0, 0, 0}, X, 2, 0.5f), CapsuleAt({0, 1.1f, 0}, X, 2, 0.5f),
                    false},
        OverlapCase{"capsule through a box", CapsuleAt({0, 0, 0}, X, 5, 0.2f), BoxAt({0, 0, 0}, Vec3(0.5f)), true},
        OverlapCase{"capsule past a box end", CapsuleAt({0, 0, 0}, X, 1, 0.2f), BoxAt({2, 0, 0}, Vec3(0.5f)), false},
        OverlapCase{"capsule end on a sphere", CapsuleAt({0, 0, 0}, Y, 1, 0.5f), SphereAt({0, 1.9f, 0}, 0.5f),
                    true}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(ContactPoints, NormalsPointFromTheFirstShapeToTheSecond) {
    ContactSet set;
    // The sphere begins at 1.5 - 0.6 = 0.9 and the face is at 1, so the separation is -0.1;
    // negative means penetration.
    ASSERT_TRUE(Collide(BoxAt({0, 0, 0}, Vec3(1)), SphereAt({1.5f, 0, 0}, 0.6f), 0.f, set));
    EXPECT_NEAR(set.points[0].normal.x, 1.f, 1e-5f);
    EXPECT_NEAR(set.points[0].separation, -0.1f, 1e-5f);

    ContactSet stacked;
    // The upper box's bottom is at 1.45 - 0.5 = 0.95, which gives -0.05 at each corner.
    ASSERT_TRUE(Collide(BoxAt({0, 0, 0}, Vec3(1)), BoxAt({0, 1.45f, 0}, Vec3(0.5f)), 0.f, stacked));
    EXPECT_EQ(stacked.count, 4) << "a box resting on a face touches at its four corners";
    for (int i = 0; i < stacked.count; ++i) {
        EXPECT_NEAR(stacked.points[i].normal.y, 1.f, 1e-5f);
        EXPECT_NEAR(stacked.points[i].separation, -0.05f, 1e-4f);
    }
}

TEST(ContactPoints, GroundTouchesTheLowestFeatures) {
    ContactSet box;
    EXPECT_TRUE(CollideGround(BoxAt({0, 0.49f, 0}, Vec3(0.5f)), 0.f, 0.f, box));
    EXPECT_EQ(box.count, 4);
    ContactSet lying;
    EXPECT_TRUE(CollideGround(CapsuleAt({0, 0.5f, 0}, X, 1, 0.5f), 0.f, 0.01f, lying));
    EXPECT_EQ(lying.count, 2);
    ContactSet high;
    EXPECT_FALSE(CollideGround(SphereAt({0, 2, 0}, 0.5f), 0.f, 0.1f, high));
}

struct RayCase {
    const char* name;
    WorldShape shape;
    bool hit;
    float distance;
};

class RayTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayTest, RaysAlongZFromMinusTen) {
    const RayCase& c = GetParam();
    // No case expects -1, so a hit that leaves the distance unwritten fails.
    float distance = -1.f;
    Vec3 normal{0.f};
    EXPECT_EQ(RaycastShape(c.shape, {0, 0, -10}, {0, 0, 1}, 100.f, distance, normal), c.hit) << c.name;
    if (c.hit) {
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
    }
}

// Distances count from z = -10. The turned box shows an edge 0.5 * sqrt(2) = 0.70711 in front of
// its center. The 0 of a miss is not compared. Tests are numbered because gtest names cannot
// contain the spaces used here.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayTest,
    ::testing::Values(RayCase{"sphere", SphereAt({0, 0, 0}, 1), true, 9.f},
                      RayCase{"sphere aside", SphereAt({0, 2, 0}, 1), false, 0.f},
                      RayCase{"box", BoxAt({0, 0, 0}, Vec3(0.5f)), true, 9.5f},
                      RayCase{"turned box", BoxAt({0, 0, 0}, Vec3(0.5f), {0, 45, 0}), true, 10.f - 0.70711f},
                      RayCase{"capsule side", CapsuleAt({0, 0, 0}, Y, 1, 0.5f), true, 9.5f},
                      RayCase{"capsule end on", CapsuleAt({0, 0, 0}, Vec3(0, 0, 1), 1, 0.5f), true, 8.5f},
                      RayCase{"behind the origin", SphereAt({0, 0, -20}, 1), false, 0.f}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
} // namespace PhysicsTests
