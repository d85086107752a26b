/*
 * Runs a follower along a path in half-second frames and checks its percent, its placement and its
 * end callback. A frame advances the percent by speed times frame time over the path's length in
 * world units, then places the object there with its offset and rotation. SetPercent places it at
 * once and notifies nobody. In most tests the path is ten units long, so a speed of 4 adds 0.2 per
 * frame.
 */
#include "SplineTestSupport.h"

#include "engine/spline/SplineFollower.h"

namespace SplineTests {
namespace {

using Engine::Vec3;

class SplineFollowerTest : public SplineFixture {
protected:
    void SetUp() override {
        // The engine owns both objects; the fixture keeps plain pointers to them.
        path = &MakePath({Vec3(0.f), Vec3(0.f, 0.f, 10.f)});
        follower = &engine.CreateObject("Follower").AddComponent<Engine::SplineFollower>();
        follower->SetPath(path);
        follower->onEndReached = [this](Engine::SplineFollower&) { ++endsReached; };
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Tick(0.5f);
        }
    }

    Engine::SplinePath* path = nullptr;
    Engine::SplineFollower* follower = nullptr;
    int endsReached = 0;
};

TEST_F(SplineFollowerTest, MovesAtItsSpeedAndStopsAtTheEnd) {
    follower->followSpeed = 4.f; // 2 units, a fifth of the path, per half-second frame
    Frames(2);
    EXPECT_NEAR(follower->GetPercent(), 0.4f, 1e-5f);
    ExpectNear(follower->GetTransform().Position(), Vec3(0.f, 0.f, 4.f));
    // Three of these frames cover the remaining 0.6. The fourth already finds the follower at the
    // end and must not report it again.
    Frames(4);
    EXPECT_FLOAT_EQ(follower->GetPercent(), 1.f);
    ExpectNear(follower->GetTransform().Position(), Vec3(0.f, 0.f, 10.f));
    EXPECT_EQ(endsReached, 1);
    Frames(3);
    EXPECT_FLOAT_EQ(follower->GetPercent(), 1.f);
    EXPECT_EQ(endsReached, 1);
}

TEST_F(SplineFollowerTest, TravelSpeedIsInWorldUnits) {
    path->GetTransform().SetLocalScale(Vec3(2.f)); // 20 units long now
    follower->followSpeed = 4.f;
    Frames(1);
    // 2 units of 20 are 0.1; measured in the path's local units it would be 0.2.
    EXPECT_NEAR(follower->GetPercent(), 0.1f, 1e-5f);
}

TEST_F(SplineFollowerTest, SetPercentPlacesWithoutPassingTheEndOrNotifying) {
    follower->SetPercent(0.25f);
    ExpectNear(follower->GetTransform().Position(), Vec3(0.f, 0.f, 2.5f));
    follower->SetPercent(1.5f);
    EXPECT_FLOAT_EQ(follower->GetPercent(), 1.f);
    // Already placed at the end, the follower has no way left to go, so moving on does not count
    // as reaching it.
    follower->followSpeed = 4.f;
    Frames(2);
    EXPECT_FLOAT_EQ(follower->GetPercent(), 1.f);
    EXPECT_EQ(endsReached, 0);
    follower->SetPercent(-1.f);
    EXPECT_FLOAT_EQ(follower->GetPercent(), 0.f);
    ExpectNear(follower->GetTransform().Position(), Vec3(0.f));
}

TEST_F(SplineFollowerTest, FollowSwitchOffFreezesAndReleasesTheObject) {
    follower->followSpeed = 4.f;
    Frames(1);
    follower->follow = false;
    follower->GetTransform().SetPosition(Vec3(7.f, 7.f, 7.f)); // free to be moved by others
    Frames(2);
    EXPECT_NEAR(follower->GetPercent(), 0.2f, 1e-5f);
    ExpectNear(follower->GetTransform().Position(), Vec3(7.f, 7.f, 7.f));
    follower->follow = true;
    Frames(1);
    // Continues from the stored 0.2 and not from where the object was put, and does not catch up
    // on the two frames spent switched off.
    EXPECT_NEAR(follower->GetPercent(), 0.4f, 1e-5f);
}

TEST_F(SplineFollowerTest, FollowingWithZeroSpeedKeepsTheObjectOnAMovingPath) {
    // The speed is left at its default, which this test needs to be zero. The object is still
    // placed every frame, so it picks up the path's shift of 3 in x.
    follower->SetPercent(0.5f);
    path->GetTransform().SetPosition(Vec3(3.f, 0.f, 0.f));
    Frames(1);
    ExpectNear(follower->GetTransform().Position(), Vec3(3.f, 0.f, 5.f));
}

TEST_F(SplineFollowerTest, ObjectLooksAlongThePathWithAnOffset) {
    path->type = Engine::SplineType::CatmullRom;
    path->SetPoints(std::vector<Vec3>{Vec3(0.f), Vec3(0.f, 0.f, 5.f), Vec3(5.f, 0.f, 10.f), Vec3(10.f, 0.f, 10.f)});
    // The new type and points have to be built into the path before Evaluate is asked about them.
    path->Rebuild();
    follower->offset = Vec3(1.f, 0.5f, 0.f);
    for (float p : {0.1f, 0.5f, 0.8f}) {
        follower->SetPercent(p);
        const Engine::SplineResult r = path->Evaluate(p);
        const Engine::Transform& t = follower->GetTransform();
        ExpectNear(t.Forward(), r.direction);
        ExpectNear(t.Up(), r.up);
        // The offset is measured along the path's own right and up directions, so it turns with
        // the curve.
        ExpectNear(t.Position(), r.position + r.right * 1.f + r.up * 0.5f);
    }
    // With rotation switched off, the one set by hand must survive the next placement, although
    // the path has begun to turn by the middle.
    follower->applyRotation = false;
    follower->GetTransform().SetRotation(Engine::IdentityQuat);
    follower->SetPercent(0.5f);
    ExpectNear(follower->GetTransform().Forward(), Vec3(0.f, 0.f, 1.f));
}

TEST_F(SplineFollowerTest, LoopWrapsRoundAndReportsEachLap) {
    follower->endBehaviour = Engine::EndBehaviour::Loop;
    follower->followSpeed = 8.f; // 0.4 per frame
    Frames(3);
    // Three frames make 1.2; the 0.2 beyond the end is carried into the next lap, not dropped.
    EXPECT_NEAR(follower->GetPercent(), 0.2f, 1e-4f);
    EXPECT_EQ(endsReached, 1);
}

TEST_F(SplineFollowerTest, NegativeSpeedStopsAtTheStart) {
    follower->SetPercent(0.3f);
    follower->followSpeed = -4.f;
    // Goes 0.3, 0.1, then below zero, where it is held at 0. Arriving at the start calls the end
    // callback too, and the third frame adds no second call.
    Frames(3);
    EXPECT_FLOAT_EQ(follower->GetPercent(), 0.f);
    EXPECT_EQ(endsReached, 1);
}

TEST_F(SplineFollowerTest, DestroyedPathLeavesTheFollowerAlone) {
    follower->followSpeed = 4.f;
    Frames(1);
    // The fixture's path pointer dangles from here on, so the test asks the follower for its path
    // instead.
    engine.DestroyImmediate(path->GetSceneObject());
    Frames(2);
    EXPECT_EQ(follower->GetPath(), nullptr);
    EXPECT_NEAR(follower->GetPercent(), 0.2f, 1e-5f);
}

} // namespace
} // namespace SplineTests
