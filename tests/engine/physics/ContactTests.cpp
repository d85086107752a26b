/*
 * Checks what happens when bodies touch: coming to rest, falling asleep, being held or pushed, and
 * fast bodies meeting thin or flat obstacles. Scenes are built from objects with colliders and
 * bodies, stepped at 0.02 s for long enough to settle, and then compared with heights worked out
 * from the shapes. Kinematic bodies hold or push others without being moved themselves. The last
 * tests set whole groups free at once and expect every piece to lie still.
 */
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <cmath>

namespace PhysicsTests {
namespace {

struct RestCase {
    const char* name;
    int shape; // 0 sphere, 1 box, 2 capsule lying along x
    Vec3 euler;
    // Height of the object's centre above the ground: half the box's side, or the radius of a
    // sphere or lying capsule.
    float restingHeight;
};

class RestTest : public PhysicsFixture, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, FallsAndComesToRestOnTheGround) {
    const RestCase& c = GetParam();
    SceneObject& o = Object("O", {0, 3, 0});
    // Turned before the collider and body are added, so they start out in this pose.
    o.GetTransform().SetEulerAngles(c.euler);
    if (c.shape == 0) {
        Sphere(o, 0.5f);
    } else if (c.shape == 1) {
        Box(o, Vec3(1.f));
    } else {
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 2.f;
        capsule.direction = CapsuleDirection::X;
    }
    Rigidbody& body = Body(o);
    Steps(250); // five seconds
    EXPECT_NEAR(o.GetTransform().Position().y, c.restingHeight, 0.02f) << c.name;
    EXPECT_TRUE(body.IsSleeping()) << c.name;
    EXPECT_LT(glm::length(body.Velocity()), 1e-3f) << c.name;
}

// The box dropped on an edge must tip over onto a face, so it ends at 0.5 like the others. Tests
// are named by index because these names contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(Shapes, RestTest,
                         ::testing::Values(RestCase{"sphere", 0, Vec3(0.f), 0.5f},
                                           RestCase{"box", 1, Vec3(0.f), 0.5f},
                                           RestCase{"box turned about y", 1, Vec3(0, 30, 0), 0.5f},
                                           RestCase{"box dropped on an edge", 1, Vec3(0, 0, 30), 0.5f},
                                           RestCase{"lying capsule", 2, Vec3(0.f), 0.3f}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(PhysicsFixture, RestsOnAStaticColliderAndFallsWhenItIsDisabled) {
    SceneObject& table = Object("Table", {0, 0.5f, 0});
    BoxCollider& top = Box(table, {4, 1, 4});
    SceneObject& cup = Object("Cup", {0, 2, 0});
    Box(cup, Vec3(0.5f));
    Rigidbody& body = Body(cup);
    Steps(150);
    // The table's top is at 0.5 + 0.5 = 1 and the cup's half height is 0.25, which gives 1.25.
    EXPECT_NEAR(cup.GetTransform().Position().y, 1.25f, 0.02f);
    EXPECT_TRUE(body.IsSleeping());

    top.SetEnabled(false);
    // The cup is asleep by now, so it is woken explicitly before it is expected to fall to the
    // ground, where its centre is at 0.25.
    body.WakeUp();
    Steps(150);
    EXPECT_NEAR(cup.GetTransform().Position().y, 0.25f, 0.02f);
}

// A kinematic body that stands still holds what lands on it just as one the solver takes in every
// step (here by being put back where it stands), a turned one too, and it still never collides
// with the bodies below it in the hierarchy (the stand-in for joints).
TEST_F(PhysicsFixture, AStillKinematicBodyHoldsAsOneInTheSolverAndSparesItsOwnBones) {
    struct Case {
        const char* name;
        bool putBack;
        float tableTurn;
    };
    const Case cases[] = {{"still table", false, 0.f},
                          {"table put back each step", true, 0.f},
                          {"still turned table", false, 20.f},
                          {"turned table put back each step", true, 20.f}};
    std::vector<std::pair<Rigidbody*, Vec3>> tables;
    std::vector<SceneObject*> cups;
    for (const Case& c : cases) {
        // The number of cups so far serves as the index, placing the tables at x = 0, 10, 20 and
        // 30. They are 4 wide, so the cases do not touch one another.
        const Vec3 at{10.f * static_cast<float>(cups.size()), 0.5f, 0};
        SceneObject& table = Object(std::string("Table ") + c.name, at);
        table.GetTransform().SetEulerAngles({c.tableTurn, 0, 0});
        Box(table, {4, 1, 4});
        tables.push_back({c.putBack ? &Body(table, true) : &Body(table, true), at});
        // A null body marks a table that the loop below leaves alone; its position is still needed
        // to measure the cup.
        if (!c.putBack) {
            tables.back().first = nullptr;
        }
        cups.push_back(&Object(std::string("Cup ") + c.name, at + Vec3(0.3f, 1.5f, 0)));
        Box(*cups.back(), Vec3(0.5f));
        Body(*cups.back());
    }
    for (int step = 0; step < 120; ++step) {
        // A move lasts for one step only, so it is requested again before each one.
        for (auto& [body, at] : tables) {
            if (body) {
                body->MovePosition(at);
            }
        }
        Steps(1);
    }
    std::vector<Vec3> landed;
    for (size_t i = 0; i < cups.size(); ++i) {
        // Measured from its own table, so cups standing at different x can be compared directly.
        landed.push_back(cups[i]->GetTransform().Position() - tables[i].second);
    }
    // The half heights add up to 0.5 + 0.25 = 0.75, so anything above 0.7 means the cup is still
    // on top.
    EXPECT_GT(landed[0].y, 0.7f) << "the cup rests on the table";
    // Each pair differs only in whether the table is put back, so both cups must land in almost
    // the same place.
    EXPECT_LT(glm::length(landed[1] - landed[0]), 1e-4f) << cases[0].name;
    EXPECT_LT(glm::length(landed[3] - landed[2]), 1e-4f) << cases[2].name;

    world.SetGroundEnabled(false);
    SceneObject& figure = Object("Figure", {0, 20, 10});
    Box(figure, {2, 2, 2});
    Body(figure, true);
    SceneObject& bone = Object("Bone", {0, 20.6f, 10}, &figure.GetTransform()); // near its parent's top
    Sphere(bone, 0.3f);
    Body(bone);
    // The bone starts inside its parent's box, whose top is at 21. Over 1.2 s a free fall near
    // 9.81 m/s² covers about 7 m, well below the limit of 18.
    Steps(60);
    EXPECT_LT(bone.GetTransform().Position().y, 18.f) << "the bone falls out of its still parent unpushed";
    EXPECT_EQ(figure.GetTransform().Position(), Vec3(0, 20, 10));
}

TEST_F(PhysicsFixture, GroundPlaneCanBeSwitchedOff) {
    world.SetGroundEnabled(false);
    SceneObject& o = Object("O", {0, 1, 0});
    Sphere(o, 0.5f);
    Body(o);
    Steps(50);
    // With the plane on, the sphere would stop with its centre at 0.5.
    EXPECT_LT(o.GetTransform().Position().y, -1.f);
}

struct TunnelCase {
    CollisionDetectionMode mode;
    bool stopped;
};

class TunnelTest : public PhysicsFixture, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(TunnelTest, ContinuousModesCatchAFastSphereBeforeAThinWall) {
    // Without gravity the ball flies straight along z towards the middle of the wall.
    world.SetGravity(Vec3(0.f));
    SceneObject& wall = Object("Wall", {0, 5, 0});
    Box(wall, {4, 4, 0.05f});
    SceneObject& ball = Object("Ball", {0, 5, -2});
    Sphere(ball, 0.1f);
    Rigidbody& body = Body(ball);
    body.collisionDetectionMode = GetParam().mode;
    // The ball goes from z = -2 to 1 in one step, and the wall reaches only 0.025 to either side
    // of 0, so the two never overlap at the end of a step.
    body.SetVelocity({0, 0, 150}); // three metres per step
    Steps(5);
    const float z = ball.GetTransform().Position().z;
    if (GetParam().stopped) {
        EXPECT_LT(z, 0.f);
        // Contact comes at 0.025 + 0.1 = 0.125 before the wall's centre, between the two bounds.
        EXPECT_GT(z, -0.2f) << "stops at the wall, not before it";
    } else {
        EXPECT_GT(z, 1.f) << "discrete detection steps over the wall";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TunnelTest,
                         ::testing::Values(TunnelCase{CollisionDetectionMode::Discrete, false},
                                           TunnelCase{CollisionDetectionMode::Continuous, true},
                                           TunnelCase{CollisionDetectionMode::ContinuousSpeculative, true}));

TEST_F(PhysicsFixture, FastFallDoesNotPassTheGroundInContinuousMode) {
    SceneObject& o = Object("O", {0, 2, 0});
    Box(o, Vec3(0.2f));
    Rigidbody& body = Body(o);
    body.collisionDetectionMode = CollisionDetectionMode::Continuous;
    // This is 4 m per step from a height of 2 m, so the first step alone would end below the
    // ground. The box should rest at half its side, 0.1.
    body.SetVelocity({0, -200, 0});
    Steps(100);
    EXPECT_NEAR(o.GetTransform().Position().y, 0.1f, 0.02f);
}

TEST_F(PhysicsFixture, KinematicMovePushesADynamicBody) {
    SceneObject& pusher = Object("Pusher", {-2, 0.5f, 0});
    Box(pusher, Vec3(1.f));
    Rigidbody& kinematic = Body(pusher, true);
    SceneObject& ball = Object("Ball", {0, 0.5f, 0});
    Sphere(ball, 0.5f);
    Rigidbody& body = Body(ball);
    Steps(60); // let the ball settle and sleep
    // The ball must be asleep here, so that the push also proves that contact with a moving
    // kinematic body wakes it.
    ASSERT_TRUE(body.IsSleeping());
    for (int i = 0; i < 50; ++i) {
        // Each target builds on the position reached in the last step: 50 moves of 0.05 take the
        // pusher from -2 to 0.5.
        kinematic.MovePosition(pusher.GetTransform().Position() + Vec3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 0.5f, 1e-3f) << "a kinematic body is never pushed back";
    // The pusher's front face ends at x = 1, so a ball that was passed through or left behind
    // would fail this.
    EXPECT_GT(ball.GetTransform().Position().x, 1.f - 0.05f);
}

// A bin of six pieces knocked over with random impulses, as the trash does it.
TEST_F(PhysicsFixture, ScatteredPiecesSettleOnTheGroundAndSleep) {
    // Only a parent in the hierarchy: it has no collider or body of its own.
    SceneObject& bin = Object("Bin", {0, 0, 0});
    std::vector<Rigidbody*> pieces;
    for (int i = 0; i < 6; ++i) {
        SceneObject& piece =
            Object("Piece", {0.f, 0.15f + 0.31f * static_cast<float>(i), 0}, &bin.GetTransform());
        Box(piece, {0.6f, 0.3f, 0.6f});
        Rigidbody& body = Body(piece, true);
        body.useGravity = false;
        body.collisionDetectionMode = CollisionDetectionMode::ContinuousSpeculative;
        pieces.push_back(&body);
    }
    // The pieces are kinematic for these steps, so the stack stands still until it is released.
    Steps(5);
    Random& random = engine.GetRandom();
    for (Rigidbody* body : pieces) {
        body->isKinematic = false;
        body->useGravity = true;
        body->collisionDetectionMode = CollisionDetectionMode::Continuous;
        // Only x can be negative, so no piece is pushed downwards or towards -z. Normalizing
        // leaves the strength to the second random factor alone.
        Vec3 direction{random.Range(-1.f, 1.f), random.Range(0.f, 1.f), random.Range(0.f, 1.f)};
        body->AddForce(glm::normalize(direction) * random.Range(1.f, 10.f), ForceMode::Impulse);
    }
    Steps(500); // ten seconds
    for (Rigidbody* body : pieces) {
        Vec3 p = body->Position();
        EXPECT_TRUE(body->IsSleeping());
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
        // Half of the shortest side is the lowest a centre can lie, less a small allowance for
        // overlap.
        EXPECT_GE(p.y, 0.15f - 0.02f);
        // A piece lying flat on another has its centre at 0.45, while a third one in a flat stack
        // would be at 0.75 and fail.
        EXPECT_LT(p.y, 0.7f) << "pieces lie on the ground or on one another";
    }
}

// A limp figure: a hip with a trunk and two legs below it in the hierarchy, each its own body,
// pushed along +z by a one-step force as the level end does it.
TEST_F(PhysicsFixture, LimpFigurePushedForwardComesToRest) {
    SceneObject& guy = Object("Guy", {0, 0, 0});
    // The root stays kinematic throughout; only the bones are released later.
    Body(guy, true);
    // Positions are in world space even with a parent, so the trunk at 1.5 is half a metre above
    // the hip. Bones start kinematic and keep their pose until released.
    auto bone = [&](const char* name, Transform* parent, const Vec3& position, CapsuleDirection axis) {
        SceneObject& o = Object(name, position, parent);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.radius = 0.12f;
        capsule.height = 0.8f;
        capsule.direction = axis;
        Rigidbody& body = Body(o, true);
        body.mass = 10.f;
        // Without joints a lone capsule rolls on; bones are authored with damping that stops it.
        body.drag = 0.5f;
        body.angularDrag = 1.f;
        return &body;
    };
    std::vector<Rigidbody*> bones;
    bones.push_back(bone("Hip", &guy.GetTransform(), {0, 1.0f, 0}, CapsuleDirection::X));
    // The hip has to exist first, because the other three bones hang below its transform.
    Transform* hip = &bones[0]->GetTransform();
    bones.push_back(bone("Trunk", hip, {0, 1.5f, 0}, CapsuleDirection::Y));
    bones.push_back(bone("LegL", hip, {-0.2f, 0.5f, 0}, CapsuleDirection::Y));
    bones.push_back(bone("LegR", hip, {0.2f, 0.5f, 0}, CapsuleDirection::Y));
    Steps(3);
    for (Rigidbody* b : bones) {
        // The body must turn dynamic before the force is added, since a kinematic body ignores
        // forces.
        b->isKinematic = false;
        b->collisionDetectionMode = CollisionDetectionMode::ContinuousSpeculative;
        b->useGravity = true;
        b->AddForce({0, 0, 5000}, ForceMode::Force);
    }
    Steps(1);
    // The force gives 5000 / 10 * 0.02 = 10 m/s in its single step; the margin of 0.5 covers what
    // drag takes away.
    EXPECT_NEAR(bones[0]->Velocity().z, 5000.f / 10.f * 0.02f, 0.5f);
    // Twelve more seconds without any force let drag and ground contact bring every bone to sleep.
    Steps(600);
    for (Rigidbody* b : bones) {
        Vec3 p = b->Position();
        EXPECT_TRUE(b->IsSleeping()) << b->GetSceneObject().Name();
        EXPECT_GT(p.z, 1.f) << "pushed forward";
        // The trunk starts at 1.5 and the hip at 1.0, so both must have come down.
        EXPECT_LT(p.y, 1.0f) << "lying down";
        EXPECT_GT(p.y, -0.01f);
    }
}

} // namespace
} // namespace PhysicsTests
