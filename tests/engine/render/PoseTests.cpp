/*
 * Checks how keyed parts are sampled and how the samples are laid over the rest pose of a figure's
 * transforms. The first test calls SamplePart alone; the others share a small figure whose pose
 * component reads a library that the tests may still change. Apply takes a pose name, a place in
 * the pose from 0 to 1 and the seconds passed, which drive the blend, so most tests step it by
 * hand. Two tests tick the engine instead and let the component play its idle pose by the clock.
 */
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/ProceduralPose.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Offset, rotation and scale all change between the two keys, so a channel that is dropped shows
// up. The angles are degrees about x.
PosePart Swing(const std::string& part, float from, float to) {
    PosePart p;
    p.part = part;
    p.keys = {{0.f, Vec3(0.f), Vec3(from, 0, 0), Vec3(1.f)}, {1.f, Vec3(0, 0.5f, 0), Vec3(to, 0, 0), Vec3(2.f)}};
    return p;
}

TEST(PoseLibrary, SamplesBetweenKeysAndClampsOutside) {
    PosePart p = Swing("ArmL", 0.f, 90.f);
    struct Case {
        // At 0.5 the part is halfway: 45 of 90 degrees and 0.25 of the 0.5 lift. Times of -1 and 3
        // hold the first and the last key instead of extrapolating.
        float t, degrees, lift;
    } cases[] = {{-1.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.5f, 45.f, 0.25f}, {1.f, 90.f, 0.5f}, {3.f, 90.f, 0.5f}};
    for (const Case& c : cases) {
        PartOffset o = SamplePart(p, c.t);
        EXPECT_NEAR(QuatToEuler(o.rotation).x, c.degrees, 1e-2f) << c.t;
        EXPECT_NEAR(o.offset.y, c.lift, 1e-4f) << c.t;
    }
    // A part without keys samples to a scale of 1; a scale of 0 would make it vanish.
    EXPECT_EQ(SamplePart(PosePart{}, 0.5f).scale, Vec3(1.f));
}

class PoseTest : public testing::Test {
protected:
    void SetUp() override {
        PoseDefinition wave;
        wave.name = "Wave";
        // The path starts below the figure that carries the component. Idle gets no parts, so
        // playing it means the arm is at rest.
        wave.parts = {Swing("Body/ArmL", 0.f, 60.f)};
        PoseDefinition idle;
        idle.name = "Idle";
        library.poses = {wave, idle};
        // With no blend time a single Apply shows the full pose at once, even with 0 seconds
        // passed.
        library.blendSeconds = 0.f;
        auto& figure = engine.CreateObject("Figure");
        auto& body = engine.CreateObject("Body", &figure.GetTransform());
        arm = &engine.CreateObject("ArmL", &body.GetTransform());
        arm->GetTransform().SetLocalPosition({0.3f, 1.f, 0.f});
        pose = &figure.AddComponent<ProceduralPose>();
        // Held by pointer, so what a test changes in the library after SetUp still reaches the
        // component.
        pose->poses = &library;
    }
    Engine engine;
    PoseLibrary library;
    SceneObject* arm = nullptr;
    ProceduralPose* pose = nullptr;
};

TEST_F(PoseTest, MovesNamedPartsFromTheirRestPose) {
    // The last key is added to the rest: y is 1 + 0.5 = 1.5, and the scale is 1 times 2.
    pose->Apply("Wave", 1.f, 0.f);
    EXPECT_EQ(pose->CurrentPose(), "Wave");
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().x, 60.f, 1e-2f);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 1.5f, 1e-4f);
    EXPECT_NEAR(arm->GetTransform().LocalScale().x, 2.f, 1e-4f);
    // An unknown pose plays the fallback, which leaves the arm at rest.
    pose->Apply("NoSuchPose", 0.5f, 0.f);
    EXPECT_EQ(pose->CurrentPose(), "Idle");
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 1.f, 1e-4f);
}

TEST_F(PoseTest, BlendsIntoANewPoseOverTheBlendTime) {
    library.blendSeconds = 0.2f;
    pose->Apply("Wave", 1.f, 0.f);
    pose->Apply("Idle", 0.f, 0.f);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().x, 60.f, 1e-2f) << "the blend starts where Wave left it";
    // 0.1 of the 0.2 seconds is half the blend, so 60 degrees have come down to 30. The next call
    // takes the total to 0.3, past the end, and the arm must stop at 0.
    pose->Apply("Idle", 0.f, 0.1f);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().x, 30.f, 0.5f);
    pose->Apply("Idle", 0.f, 0.2f);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().x, 0.f, 1e-2f);
}

TEST_F(PoseTest, WithoutAnAnimatorPlaysTheIdlePoseAndRestoresOnDisable) {
    pose->idlePose = "Wave";
    pose->idleCycleSeconds = 1.f;
    // 30 frames are half a second, half of the one-second cycle, so the arm is near 30 of its 60
    // degrees. The wide bounds do not depend on the exact frame the clock starts from.
    for (int i = 0; i < 30; ++i) {
        engine.Tick(1.f / 60.f);
    }
    float x = arm->GetTransform().LocalEulerAngles().x;
    EXPECT_GT(x, 10.f);
    EXPECT_LT(x, 50.f);
    pose->SetEnabled(false);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().x, 0.f, 1e-3f);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 1.f, 1e-5f);
}

TEST_F(PoseTest, AMissingPartIsReportedOnceAndSkipped) {
    PoseDefinition broken;
    broken.name = "Broken";
    // The missing part comes first, so the arm reaching 10 degrees shows that the parts after it
    // are still posed.
    broken.parts = {Swing("NoArm", 0.f, 10.f), Swing("Body/ArmL", 0.f, 10.f)};
    library.poses.push_back(broken);
    LogCapture capture;
    pose->Apply("Broken", 1.f, 0.f);
    pose->Apply("Broken", 1.f, 0.f);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().x, 10.f, 1e-2f);
}

// Posing is skipped for a figure no camera can see; its clock runs on, so in view again it stands
// in the pose of the moment, not where it was left.
TEST_F(PoseTest, AFigureOutOfViewIsNotPosedAndCatchesUpInView) {
    engine.CreateObject("Eye").AddComponent<Camera>(); // at the origin, looking along +z
    pose->idlePose = "Wave";
    // With a four-second cycle the whole test stays inside one swing: 30 frames give about 7.5
    // degrees and 61 give about 15, far enough apart to tell a stale pose from a current one.
    pose->idleCycleSeconds = 4.f;
    Transform& figure = pose->GetTransform();
    figure.SetPosition({0.f, 0.f, 10.f});
    for (int i = 0; i < 30; ++i) {
        engine.Tick(1.f / 60.f);
    }
    const float seen = arm->GetTransform().LocalEulerAngles().x; // 30 frames into the swing
    EXPECT_GT(seen, 1.f);
    figure.SetPosition({0.f, 0.f, -50.f}); // behind the camera
    for (int i = 0; i < 30; ++i) {
        engine.Tick(1.f / 60.f);
    }
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().x, seen, 1e-3f) << "not posed while out of view";
    figure.SetPosition({0.f, 0.f, 10.f});
    engine.Tick(1.f / 60.f);
    // Taken from the engine's own time, about 61/60 of a second, so the fraction is near 0.25 and
    // needs no wrapping.
    const float fraction = static_cast<float>(engine.GetTime().time) / 4.f; // the clock never stopped
    const float expected = QuatToEuler(SamplePart(Swing("Body/ArmL", 0.f, 60.f), fraction).rotation).x;
    EXPECT_GT(expected, seen + 1.f);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().x, expected, 0.05f);
}

} // namespace
} // namespace Engine
