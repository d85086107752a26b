/*
 * Checks that a spline path measures percent by distance travelled, follows its object's transform
 * and tells listeners when it is rebuilt. Each test builds a path with MakePath, which already
 * rebuilds once, then queries it in world space. Moved points change the length only after another
 * Rebuild, while moving, turning or scaling the object takes effect without one.
 */
#include "SplineTestSupport.h"

#include <stdexcept>

namespace SplineTests {
namespace {

using Engine::Vec3;

using SplinePathTest = SplineFixture;

TEST_F(SplinePathTest, PercentIsUniformByDistanceNotByPoint) {
    // The middle point sits near the start: by parameter it would be the halfway mark.
    auto& path = MakePath({Vec3(0.f), Vec3(0.f, 0.f, 1.f), Vec3(0.f, 0.f, 10.f)}, Engine::SplineType::Linear);
    ExpectNear(path.EvaluatePosition(0.5f), Vec3(0.f, 0.f, 5.f));
    // 0.05 of the 10-unit length is 0.5. By parameter it would be a tenth of the first of two
    // segments, or 0.1.
    ExpectNear(path.EvaluatePosition(0.05f), Vec3(0.f, 0.f, 0.5f));
    EXPECT_FLOAT_EQ(path.CalculateLength(), 10.f);
}

TEST_F(SplinePathTest, CurvedPathIsEvenlySpacedByPercent) {
    auto& path = MakePath({Vec3(0.f), Vec3(0.f, 0.f, 2.f), Vec3(5.f, 0.f, 6.f), Vec3(5.f, 0.f, 20.f)});
    // Sampling is raised before the Rebuild that measures the curve again, since the spacing check
    // below allows an error of only 0.2 percent of the length.
    path.samplesPerSegment = 64;
    path.Rebuild();
    const float length = path.CalculateLength();
    Vec3 previous = path.EvaluatePosition(0.f);
    for (int i = 1; i <= 20; ++i) {
        const Vec3 p = path.EvaluatePosition(static_cast<float>(i) / 20.f);
        // These are straight chords, slightly shorter than the arcs they cut, so the tolerance
        // covers curvature as well as sampling error.
        EXPECT_NEAR(glm::length(p - previous), length / 20.f, length * 0.002f) << i;
        previous = p;
    }
    // A Catmull-Rom curve passes through its points.
    ExpectNear(path.EvaluatePosition(0.f), Vec3(0.f));
    ExpectNear(path.EvaluatePosition(1.f), Vec3(5.f, 0.f, 20.f));
    // Project has to undo EvaluatePosition, at both ends as well as inside: the point at 0.37 must
    // come back as 0.37.
    for (float p : {0.f, 0.37f, 0.81f, 1.f}) {
        EXPECT_NEAR(path.Project(path.EvaluatePosition(p)), p, 1e-3f);
    }
}

TEST_F(SplinePathTest, EvaluationFollowsTheObjectsTransform) {
    auto& path = MakePath({Vec3(0.f), Vec3(0.f, 0.f, 4.f)});
    Engine::Transform& t = path.GetTransform();
    t.SetPosition(Vec3(1.f, 2.f, 3.f));
    t.SetRotation(Engine::EulerToQuat(Vec3(0.f, 90.f, 0.f))); // local +z now points along world +x
    t.SetLocalScale(Vec3(2.f));
    const Engine::SplineResult r = path.Evaluate(0.5f);
    // Halfway is local (0, 0, 2). Scale makes it 4 along z, rotation turns that to +x, and the
    // position gives (1 + 4, 2, 3).
    ExpectNear(r.position, Vec3(5.f, 2.f, 3.f));
    ExpectNear(r.direction, Vec3(1.f, 0.f, 0.f));
    ExpectNear(r.up, Vec3(0.f, 1.f, 0.f));
    // The same turn takes local +x to world -z. The axes keep unit length although the object is
    // scaled by 2.
    ExpectNear(r.right, Vec3(0.f, 0.f, -1.f));
    EXPECT_NEAR(path.CalculateLength(), 8.f, 1e-4f);
    EXPECT_NEAR(path.LocalLength(), 4.f, 1e-4f);
}

TEST_F(SplinePathTest, ProjectFindsTheNearestPercent) {
    auto& path = MakePath({Vec3(0.f), Vec3(0.f, 0.f, 10.f)});
    path.GetTransform().SetPosition(Vec3(0.f, 0.f, 10.f));
    struct Case {
        Vec3 point;
        float percent;
    };
    // The path covers world z from 10 to 20, so z = 12.5 gives 0.25. Points past an end clamp to 0
    // or 1, and sideways offset does not count.
    const Case cases[] = {
        {Vec3(3.f, 1.f, 15.f), 0.5f}, {Vec3(0.f, 0.f, 12.5f), 0.25f}, {Vec3(0.f, 0.f, -5.f), 0.f},
        {Vec3(-2.f, 0.f, 40.f), 1.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(path.Project(c.point), c.percent, 1e-4f);
    }
}

TEST_F(SplinePathTest, RebuildPicksUpMovedPointsAndTellsListeners) {
    auto& path = MakePath({Vec3(0.f), Vec3(0.f, 0.f, 1.f)});
    int calls = 0;
    float lengthSeen = 0.f;
    const int id = path.AddRebuildListener(path, [&] {
        ++calls;
        // Reading the length inside the callback proves that listeners run after the new
        // measurements are in place.
        lengthSeen = path.CalculateLength();
    });
    path.SetPointPosition(1, Vec3(0.f, 0.f, 30.f));
    EXPECT_NEAR(path.CalculateLength(), 1.f, 1e-4f); // not before the rebuild
    path.Rebuild();
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(lengthSeen, 30.f, 1e-3f);
    path.RemoveRebuildListener(id);
    path.Rebuild();
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(path.SetPointPosition(2, Vec3(0.f)), std::out_of_range);
}

TEST_F(SplinePathTest, ListenerOfADestroyedObjectIsDropped) {
    auto& path = MakePath({Vec3(0.f), Vec3(0.f, 0.f, 1.f)});
    Engine::SceneObject& listener = engine.CreateObject("Listener");
    int calls = 0;
    // The id is not kept, because destroying the listener's object must end the subscription
    // without RemoveRebuildListener.
    path.AddRebuildListener(listener, [&] { ++calls; });
    engine.DestroyImmediate(listener);
    path.Rebuild();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace SplineTests
