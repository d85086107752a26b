/*
 * Drives a camera through whole engine ticks and checks where a virtual camera makes it stand and
 * look. In each tick the brain picks a live virtual camera and the real camera takes on its pose,
 * so the tests set rig fields or move the target, run some frames and read the real camera's
 * transform. The first frame after creation or invalidation jumps straight to the wanted pose, and
 * later frames approach it by the damping. Many tests therefore run one frame to settle before
 * they change anything.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Seconds per tick, so 50 frames make one second.
constexpr float Frame = 0.02f;

// A main camera with a brain, one rig and a target to follow.
class Rig : public testing::Test {
protected:
    Engine::Engine engine;
    // The pointers below refer to objects that live in the engine. A test that destroys one of
    // them must clear its pointer.
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* rig = nullptr;
    Transform* target = nullptr;

    // The brain sits on the same object as the camera it moves, while the rig has an object of its
    // own. The rig's rotation is the authored view direction that the tests start from.
    void SetUp() override {
        SceneObject& cameraObject = engine.CreateObject("Main Camera");
        camera = &cameraObject.AddComponent<Camera>();
        brain = &cameraObject.AddComponent<CameraBrain>();
        SceneObject& rigObject = engine.CreateObject("Rig");
        rigObject.GetTransform().SetRotation(EulerToQuat({30, 0, 0})); // looking down at the track
        rig = &rigObject.AddComponent<VirtualCamera>();
        target = &engine.CreateObject("Shopper").GetTransform();
        rig->SetFollow(target);
    }

    // The camera position in the rig's axes relative to the target: (right, up, -distance).
    Vec3 CameraFromTarget() const {
        // Undoing the camera's rotation turns the world offset into view axes, so a correctly
        // framed target gives (0, 0, -distance) whatever the pitch.
        Transform& t = camera->GetTransform();
        return glm::inverse(t.Rotation()) * (t.Position() - target->Position());
    }
    void Run(int frames, float dt = Frame) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(dt);
        }
    }
};

} // namespace

TEST_F(Rig, WithoutDampingTheTargetSitsAtTheCameraDistanceOnTheForwardAxis) {
    rig->body.cameraDistance = 12.f;
    rig->body.SetDamping(Vec3(0.f));
    target->SetPosition({3, 0, 40});
    Run(1);
    Vec3 offset = CameraFromTarget();
    EXPECT_NEAR(offset.x, 0.f, 1e-4f);
    EXPECT_NEAR(offset.y, 0.f, 1e-4f);
    EXPECT_NEAR(offset.z, -12.f, 1e-4f);
    // The rotation is the rig's own while it has nothing to look at.
    EXPECT_NEAR(camera->GetTransform().EulerAngles().x, 30.f, 1e-3f);
}

// Off-centre framing must keep the distance: the target moves across the view, and its depth stays
// at cameraDistance.
TEST_F(Rig, ScreenPositionPutsTheTargetAtThatViewportPoint) {
    rig->body.SetDamping(Vec3(0.f));
    rig->body.screenX = 0.7f;
    rig->body.screenY = 0.25f;
    target->SetPosition({-5, 1, 20});
    Run(1);
    Vec3 viewport = camera->WorldToViewportPoint(target->Position());
    EXPECT_NEAR(viewport.x, 0.7f, 1e-4f);
    EXPECT_NEAR(viewport.y, 0.25f, 1e-4f);
    EXPECT_NEAR(viewport.z, rig->body.cameraDistance, 1e-4f);
}

// With damping of 1 a single frame could cover only a small part of the way, so arriving at once
// shows that the first evaluation has no earlier pose to ease from.
TEST_F(Rig, FirstEvaluationSnapsEvenWithDamping) {
    rig->body.SetDamping({1, 1, 1});
    target->SetPosition({0, 0, 100});
    Run(1);
    EXPECT_NEAR(CameraFromTarget().z, -rig->body.cameraDistance, 1e-4f);
}

TEST_F(Rig, DistanceChangeIsDampedAlongForwardOnlyAndClosesNinetyNinePercentInTheDampingTime) {
    rig->body.SetDamping({0.5f, 0.5f, 1.f});
    rig->body.cameraDistance = 10.f;
    // Settles at distance 10, so the next change is eased instead of snapped.
    Run(1);
    rig->body.cameraDistance = 20.f;
    Run(1);
    Vec3 offset = CameraFromTarget();
    EXPECT_LT(-offset.z, 20.f);
    EXPECT_GT(-offset.z, 10.f);
    EXPECT_NEAR(offset.x, 0.f, 1e-4f);
    EXPECT_NEAR(offset.y, 0.f, 1e-4f);
    Run(49); // one second in all
    // After 50 frames of 0.02 s the full damping time of 1 s has passed. One percent of the 10
    // unit change is left, which puts the camera at 19.9.
    EXPECT_NEAR(-CameraFromTarget().z, 20.f - 0.01f * 10.f, 1e-2f);
    Run(200);
    EXPECT_NEAR(-CameraFromTarget().z, 20.f, 1e-3f);
}

// The damping is given as right, up and forward. With 2 s on the right axis one frame closes about
// 4.5 percent of the 4 units, leaving the camera some 3.8 behind, while the undamped axes arrive
// in the same frame.
TEST_F(Rig, EachAxisHasItsOwnDamping) {
    rig->body.SetDamping({2.f, 0.f, 0.f});
    Run(1);
    // Sideways and forward at once: forward is rigid, sideways lags.
    target->SetPosition({4, 0, 6});
    Run(1);
    Vec3 offset = CameraFromTarget();
    EXPECT_LT(offset.x, -1.f); // still behind on the right axis
    EXPECT_NEAR(offset.z, -rig->body.cameraDistance, 1e-3f);
}

// Ten steps of 0.01 s must end where one step of 0.1 s does. Either way 0.01^(0.1 / 0.8), about 56
// percent, of the 20 unit change is left, so the distance is about 18.75.
TEST_F(Rig, DampingDoesNotDependOnTheFrameRate) {
    rig->body.SetDamping({0.f, 0.f, 0.8f});
    Run(1);
    rig->body.cameraDistance = 30.f;
    Run(10, 0.01f);
    float fine = CameraFromTarget().z;

    rig->body.cameraDistance = 10.f;
    // Forgets the eased pose, so the following frame snaps back to distance 10 and the second run
    // starts exactly where the first did.
    rig->InvalidateState();
    Run(1);
    rig->body.cameraDistance = 30.f;
    Run(1, 0.1f);
    EXPECT_NEAR(CameraFromTarget().z, fine, 1e-3f);
}

TEST_F(Rig, ZeroDampingFollowsAtOnceAndInvalidateSnaps) {
    rig->body.SetDamping({1, 1, 1});
    Run(1);
    target->SetPosition({50, 0, 50});
    // Without this, one frame at a damping of 1 would cover only about 9 percent of the jump.
    rig->InvalidateState();
    Run(1);
    EXPECT_NEAR(glm::length(CameraFromTarget() - Vec3(0, 0, -rig->body.cameraDistance)), 0.f, 1e-3f);
}

TEST_F(Rig, LookAtAimsAtTheTargetAndNoneKeepsTheLastRotation) {
    rig->body.SetDamping(Vec3(0.f));
    Transform& guy = engine.CreateObject("Guy").GetTransform();
    guy.SetPosition({6, 0, 30});
    rig->SetLookAt(&guy);
    Run(3);
    Vec3 viewport = camera->WorldToViewportPoint(guy.Position());
    EXPECT_NEAR(viewport.x, 0.5f, 1e-3f);
    EXPECT_NEAR(viewport.y, 0.5f, 1e-3f);

    Quat aimed = camera->GetTransform().Rotation();
    rig->SetLookAt(nullptr);
    EXPECT_EQ(rig->LookAt(), nullptr);
    guy.SetPosition({-30, 0, 30});
    Run(2);
    // The dot product of two equal unit rotations is 1. The guy has moved to the other side, so a
    // camera still tracking him would fail here.
    EXPECT_NEAR(glm::dot(camera->GetTransform().Rotation(), aimed), 1.f, 1e-4f);
}

// A share of the turn from the authored rotation: a guy off to the side turns the view only partly.
TEST_F(Rig, LookAtWeightTakesThatShareOfTheTurnFromTheAuthoredRotation) {
    rig->body.SetDamping(Vec3(0.f));
    Transform& guy = engine.CreateObject("Guy").GetTransform();
    guy.SetPosition({6, 0, 30});
    rig->SetLookAt(&guy);
    // Must match the rotation that SetUp gives the rig.
    const Quat authored = EulerToQuat({30, 0, 0});
    // The weights end at 1, and the check after the loop relies on the camera being left at full
    // weight.
    for (float weight : {0.f, 0.25f, 0.5f, 1.f}) {
        rig->lookAtWeight = weight;
        Run(30);
        const Transform& t = camera->GetTransform();
        // The full turn is worked out from where the camera ended up, because its position may
        // change along with its rotation.
        const Quat straight = LookRotation(guy.Position() - t.Position(), Axis::Up);
        const Quat expected = glm::slerp(authored, straight, weight);
        // A quaternion and its negative are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), expected)), 1.f, 1e-4f) << "weight " << weight;
    }
    const Vec3 forward = camera->GetTransform().Rotation() * Axis::Forward;
    EXPECT_GT(forward.x, 0.05f) << "at full weight the view turns towards him";
}

TEST_F(Rig, DestroyedTargetsReadAsNoneAndTheCameraStays) {
    rig->body.SetDamping(Vec3(0.f));
    Run(1);
    Vec3 before = camera->GetTransform().Position();
    // The rig still follows this object when it goes, so it must notice by itself and report no
    // target instead of using a stale one.
    engine.DestroyImmediate(target->GetSceneObject());
    target = nullptr;
    EXPECT_EQ(rig->Follow(), nullptr);
    Run(2);
    // Exact equality is meant: with nothing to follow, the position must not drift at all.
    EXPECT_EQ(camera->GetTransform().Position(), before);
}

TEST_F(Rig, BrainFollowsTheHighestPriorityLiveRig) {
    rig->body.SetDamping(Vec3(0.f));
    SceneObject& otherObject = engine.CreateObject("Overview");
    otherObject.GetTransform().SetPosition({0, 100, 0});
    VirtualCamera& other = otherObject.AddComponent<VirtualCamera>();
    // One above the rig's own priority, so the choice does not depend on creation order. This rig
    // follows nothing and therefore puts the camera at its own transform.
    other.priority = rig->priority + 1;

    Run(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &other);
    EXPECT_EQ(camera->GetTransform().Position(), Vec3(0, 100, 0));

    // Disabling the winner takes it out of the choice, and the brain must fall back to the next
    // live rig in the following frame.
    other.SetEnabled(false);
    Run(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), rig);
    EXPECT_NEAR(CameraFromTarget().z, -rig->body.cameraDistance, 1e-4f);
}

// The factor is the share of the remaining way covered in a step, 1 - 0.01^(dt / damping): a
// damping of 2 over 1 s gives 1 - 0.1 = 0.9. Zero damping covers everything at once. Zero time
// also gives 1, where the formula would give 0, so it is a case of its own.
TEST(FramingMaths, DampingFactorEdges) {
    EXPECT_FLOAT_EQ(DampingFactor(0.f, 0.02f), 1.f);
    EXPECT_FLOAT_EQ(DampingFactor(1.f, 0.f), 1.f);
    EXPECT_NEAR(DampingFactor(1.f, 1.f), 0.99f, 1e-5f);
    EXPECT_NEAR(DampingFactor(2.f, 1.f), 0.9f, 1e-5f);
}
