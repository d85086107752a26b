/*
 * Checks how single bodies respond to gravity, moves, forces, damping and being disabled, with no
 * contacts involved. Each test builds an object with a collider and a body, sets it up, steps the
 * world by 0.02 s at a time and reads the transform or velocity. Moves and forces are queued until
 * the next step, so several tests look both before and after it.
 */
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace PhysicsTests {
namespace {

// Free space: no ground, no gravity unless a test asks for it.
class BodyTest : public PhysicsFixture {
protected:
    BodyTest() {
        world.settings.groundEnabled = false;
        world.SetGravity(Vec3(0.f));
    }
};

TEST_F(BodyTest, GravityMovesDynamicBodiesButNotKinematicOnes) {
    world.SetGravity({0, -9.81f, 0});
    SceneObject& falling = Object("Falling", {0, 10, 0});
    Sphere(falling, 0.5f);
    Rigidbody& dynamicBody = Body(falling);
    SceneObject& held = Object("Held", {5, 10, 0});
    Sphere(held, 0.5f);
    Rigidbody& kinematicBody = Body(held, true);
    SceneObject& floating = Object("Floating", {10, 10, 0});
    Sphere(floating, 0.5f);
    Body(floating).useGravity = false;

    // Fifty steps of 0.02 s add up to 9.81 * 0.0004 * 1275 = 5.003 m of fall, about 0.1 m more
    // than the exact figure, which the tolerance of 0.15 allows.
    Steps(50); // one second
    // Semi-implicit Euler lands within a step's worth of the exact 4.905 m.
    EXPECT_NEAR(falling.GetTransform().Position().y, 10.f - 4.905f, 0.15f);
    // The speed has no such error, as fifty equal additions give 9.81, so the tolerance is tight.
    EXPECT_NEAR(dynamicBody.Velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(held.GetTransform().Position(), Vec3(5, 10, 0));
    EXPECT_EQ(kinematicBody.Velocity(), Vec3(0.f));
    EXPECT_EQ(floating.GetTransform().Position(), Vec3(10, 10, 0));
}

struct MoveCase {
    // Used as the test's name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    bool kinematic;
};

class MoveTest : public BodyTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, MovesWaitForTheNextStep) {
    SceneObject& o = Object("O", {0, 0, 0});
    Box(o, Vec3(1.f));
    Rigidbody& body = Body(o, GetParam().kinematic);
    const Quat turned = EulerToQuat({0, 90, 0});
    body.MovePosition({1, 2, 3});
    body.MoveRotation(turned);
    EXPECT_EQ(o.GetTransform().Position(), Vec3(0.f));
    world.Step(Dt());
    EXPECT_NEAR(glm::distance(o.GetTransform().Position(), Vec3(1, 2, 3)), 0.f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(std::abs(glm::dot(o.GetTransform().Rotation(), turned)), 1.f, 1e-5f);
    // A move carried out as a velocity would carry the body past the target in this second step.
    world.Step(Dt());
    EXPECT_NEAR(glm::distance(o.GetTransform().Position(), Vec3(1, 2, 3)), 0.f, 1e-4f)
        << "a move is a teleport, not a velocity";
}

INSTANTIATE_TEST_SUITE_P(Bodies, MoveTest, ::testing::Values(MoveCase{"kinematic", true}, MoveCase{"dynamic", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ForceCase {
    ForceMode mode;
    float expectedSpeed; // after one step, for 10 units on a 2 kg body over 0.02 s
};

class ForceTest : public BodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ModesChangeVelocityAsDocumentedAndOnlyOnce) {
    SceneObject& o = Object("O", {0, 0, 0});
    Sphere(o, 0.5f);
    Rigidbody& body = Body(o);
    body.mass = 2.f;
    body.AddForce({0, 0, 10}, GetParam().mode);
    EXPECT_EQ(body.Velocity(), Vec3(0.f)) << "nothing happens before the step";
    world.Step(Dt());
    EXPECT_NEAR(body.Velocity().z, GetParam().expectedSpeed, 1e-5f);
    // No force is added before this step, so an unchanged speed shows that the first step used the
    // request up.
    world.Step(Dt());
    EXPECT_NEAR(body.Velocity().z, GetParam().expectedSpeed, 1e-5f);
}

// The four speeds are 0.1, 0.2, 5 and 10: mass divides only Force and Impulse, and the step time
// scales only Force and Acceleration.
INSTANTIATE_TEST_SUITE_P(Modes, ForceTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.f / 2.f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.f / 2.f},
                                           ForceCase{ForceMode::VelocityChange, 10.f}));

TEST_F(BodyTest, KinematicBodiesIgnoreForcesAndKeepNoPendingOnes) {
    SceneObject& o = Object("O", {0, 0, 0});
    Sphere(o, 0.5f);
    Rigidbody& body = Body(o, true);
    body.AddForce({0, 0, 100}, ForceMode::Impulse);
    // This step has to discard the impulse; if it stayed queued, the body would shoot off once it
    // turns dynamic.
    world.Step(Dt());
    body.isKinematic = false;
    world.Step(Dt());
    EXPECT_EQ(body.Velocity(), Vec3(0.f));
    EXPECT_EQ(o.GetTransform().Position(), Vec3(0.f));
}

TEST_F(BodyTest, DragSlowsAndTorqueSpins) {
    SceneObject& o = Object("O", {0, 0, 0});
    Sphere(o, 0.5f);
    Rigidbody& body = Body(o);
    // A drag of 1 takes about 2 percent in a 0.02 s step, leaving roughly 9.8, inside the bounds
    // below.
    body.drag = 1.f;
    body.SetVelocity({0, 0, 10});
    // VelocityChange ignores inertia, so the spin comes out near 1 and the 0.9 limit leaves room
    // for damping.
    body.AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    world.Step(Dt());
    EXPECT_LT(body.Velocity().z, 10.f);
    EXPECT_GT(body.Velocity().z, 9.f);
    EXPECT_GT(body.AngularVelocity().y, 0.9f);
    EXPECT_GT(std::abs(o.GetTransform().EulerAngles().y), 0.f);
}

TEST_F(BodyTest, DisabledBodyLeavesItsCollidersStatic) {
    world.SetGravity({0, -9.81f, 0});
    SceneObject& o = Object("O", {0, 5, 0});
    SphereCollider& collider = Sphere(o, 0.5f);
    Rigidbody& body = Body(o);
    body.SetEnabled(false);
    Steps(10);
    EXPECT_EQ(o.GetTransform().Position(), Vec3(0, 5, 0));
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
    body.SetEnabled(true);
    // The collider finds its body again as soon as it is enabled, with no step in between.
    EXPECT_EQ(collider.AttachedRigidbody(), &body);
    Steps(10);
    EXPECT_LT(o.GetTransform().Position().y, 5.f);
}

} // namespace
} // namespace PhysicsTests
