/*
 * Exercises the character code by building small scenes in a live engine: sideways dragging, input
 * handling, the follower's walk, follower slots, animation states, camera distance and the
 * ragdoll. Most tests create objects, set the tunable fields, initialize the component and then
 * drive it with events, direct calls or fixed ticks of 0.02 s. Game state reaches the components
 * through EventManager, so a component has to be initialized before the event it should react to
 * is sent. Expected numbers follow from the values each test sets, so changing a setup value means
 * working out its expectations again.
 */
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineFollower.h"
#include "game/characters/animation/CharacterAnimatorController.h"
#include "game/characters/animation/GuyAnimatorController.h"
#include "game/characters/cameras/CameraRigController.h"
#include "game/characters/guy/CharacterFollower.h"
#include "game/characters/guy/GuyPhysicsController.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/framework/SaveSystem.h"

#include <gtest/gtest.h>
#include <memory>

using namespace BrindleGames;
using namespace BrindleGames::GamePlay::Characters;
using BrindleGames::EventSystem::EventManager;

namespace {

// GoogleTest builds a new fixture object for each test, so every test gets its own engine and
// shares no scene objects with the others.
class CharacterFixture : public ::testing::Test {
protected:
    CharacterFixture() {
        // Both resets run before the engine is built, so state held outside it by Brindle and
        // SaveSystem does not carry over from the previous test.
        Brindle::ResetForNewEngine();
        Save::SaveSystem::ResetForNewEngine();
        engine = std::make_unique<Engine::Engine>();
        engine->CreateObject("Brindle").AddComponent<Brindle>();
    }
    ~CharacterFixture() override { engine.reset(); }

    // An animator whose controller knows the given bool states.
    static std::shared_ptr<Engine::AnimatorController> ControllerOf(const std::vector<std::string>& states) {
        auto c = std::make_shared<Engine::AnimatorController>();
        for (const auto& s : states) {
            // Each name serves as parameter, state name and the state's driving parameter at once,
            // so a test can read the current state with GetBool(name). The parameters start false,
            // so a true one was set by the code under test.
            c->parameters.push_back({s, Engine::AnimatorParameterType::Bool, false});
            Engine::AnimatorState state;
            state.name = s;
            state.parameter = s;
            c->states.push_back(state);
        }
        return c;
    }

    std::unique_ptr<Engine::Engine> engine;
};

TEST_F(CharacterFixture, SidewaysTargetAccumulatesAndStopsAtTheBand) {
    Engine::SceneObject& follower = engine->CreateObject("Follower");
    Engine::SceneObject& shopper = engine->CreateObject("Shopper");
    shopper.AddComponent<Inputs::CharacterInputHandler>();
    auto& movement = shopper.AddComponent<CharacterMovementController>();
    // With speed 10 a drag ratio of 0.1 moves the target by 1 unit, so the two calls below add up
    // to 2.
    movement.speed = 10.f;
    movement.Initialize(follower.GetTransform(), 6.f);
    EXPECT_FLOAT_EQ(movement.MaxDistance(), 2.5f);
    movement.AssignSidewaysTarget(0.1f);
    movement.AssignSidewaysTarget(0.1f);
    EXPECT_FLOAT_EQ(movement.DeltaX(), 2.f);
    // 0.5 * 10 would take the target from 2 to 7; it is held at the 2.5 limit instead.
    movement.AssignSidewaysTarget(0.5f);
    EXPECT_FLOAT_EQ(movement.DeltaX(), 2.5f);
    // Back from the side at once: the target never went past the clamp.
    movement.AssignSidewaysTarget(-0.1f);
    EXPECT_FLOAT_EQ(movement.DeltaX(), 1.5f);
    movement.DeInitialize();
}

TEST_F(CharacterFixture, SidewaysBlendTakesFixedStepsThenSnaps) {
    Engine::SceneObject& follower = engine->CreateObject("Follower");
    follower.GetTransform().SetPosition({0, 0, 7});
    Engine::SceneObject& shopper = engine->CreateObject("Shopper");
    shopper.AddComponent<Inputs::CharacterInputHandler>();
    auto& movement = shopper.AddComponent<CharacterMovementController>();
    movement.speed = 10.f;
    movement.Initialize(follower.GetTransform(), 10.f);
    movement.AssignSidewaysTarget(0.2f); // target x = 2 over 0.1 s at 0.02 s a step
    int frames = 0;
    // The cap of 100 turns a blend that does not finish into a failed expectation below instead of
    // an endless loop.
    while (movement.XMovementData().enterUpdate && frames < 100) {
        movement.AdvanceSidewaysBlend();
        ++frames;
    }
    // About 0.1 s / 0.02 s blended frames (float sums may add one), then one that snaps; no frame time
    // enters.
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 7);
    EXPECT_FLOAT_EQ(shopper.GetTransform().Position().x, 2.f);
    // The test gives the shopper no position, so z = 7 can come only from the follower passed to
    // Initialize.
    EXPECT_FLOAT_EQ(shopper.GetTransform().Position().z, 7.f);
    movement.DeInitialize();
}

// A slide still running when an attempt ends (the level end cuts the press off mid-blend) must not
// go on at the first press of the next attempt.
TEST_F(CharacterFixture, ASlideStillRunningEndsWithTheAttempt) {
    Engine::SceneObject& follower = engine->CreateObject("Follower");
    follower.GetTransform().SetPosition({0, 0, 3});
    Engine::SceneObject& shopper = engine->CreateObject("Shopper");
    auto& input = shopper.AddComponent<Inputs::CharacterInputHandler>();
    auto& movement = shopper.AddComponent<CharacterMovementController>();
    movement.speed = 10.f;
    input.Initialize();
    movement.Initialize(follower.GetTransform(), 6.f);
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    input.OnDown();
    // The target is 0.19 * 10 = 1.9, inside the limit, and a single 0.02 s tick covers just part
    // of the 0.1 s slide.
    movement.AssignSidewaysTarget(0.19f);
    engine->Tick(0.02f);
    // This is a precondition: if the slide had already finished, the checks on the next attempt
    // would pass without proving anything.
    ASSERT_TRUE(movement.XMovementData().enterUpdate) << "the slide is still under way";
    EventManager::Send(GamePlay::DesignElements::Events::LevelEndTriggeredEvent::Create());
    movement.DeInitialize();
    input.DeInitialize();

    // The next attempt puts her back at the start, and the finger comes down and holds still.
    follower.GetTransform().SetPosition({0, 0, 0});
    // Both transforms go back before Initialize, as a level start would place them, so x = 0 is
    // the position she has to keep.
    shopper.GetTransform().SetPosition({0, 0, 0});
    input.Initialize();
    movement.Initialize(follower.GetTransform(), 6.f);
    EXPECT_FALSE(movement.XMovementData().enterUpdate);
    EXPECT_EQ(movement.DeltaX(), 0.f);
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    // The press comes without AssignSidewaysTarget, so any sideways movement in the ticks below
    // could only be left over from the first attempt.
    input.OnDown();
    // Ten ticks make 0.2 s, twice the length of a slide, which is enough for a leftover one to
    // show in x.
    for (int i = 0; i < 10; ++i) {
        engine->Tick(0.02f);
    }
    EXPECT_EQ(shopper.GetTransform().Position().x, 0.f) << "she stays where the level put her";
    movement.DeInitialize();
    input.DeInitialize();
}

// A drag is a share of the surface's width as it is at that moment: the desktop window is resized
// and the phone turned while playing.
TEST_F(CharacterFixture, FingerTravelIsMeasuredAgainstTheScreenAsItIsNow) {
    // The steps build on each other: pointerX is an absolute position and the travel is its
    // difference from the step before, so reordering or removing one changes the ratio expected of
    // the next.
    struct Step {
        int screenWidth;
        float pointerX;
        float ratio;
    };
    const Step steps[] = {
        {1000, 110.f, 0.01f}, // 10 px of 1000
        {500, 120.f, 0.02f},  // the window made narrower: 10 px of 500
        {2000, 140.f, 0.01f}, // the phone turned: 20 px of 2000
        {2000, 141.f, 0.f},   // 1 px of 2000 is below the threshold
    };
    engine->GetScreen().width = 1000;
    Engine::SceneObject& shopper = engine->CreateObject("Shopper");
    auto& input = shopper.AddComponent<Inputs::CharacterInputHandler>();
    input.Initialize();
    // Travel counts from this position, not from the vector given to OnPanBegan: the first step's
    // 110 is 10 px away from 100. It therefore has to be set before the pan begins.
    engine->Input().primaryPosition = Engine::Vec2(100.f, 300.f);
    input.OnPanBegan(Engine::Vec2(0.f));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.screenWidth);
        // The width changes before Update, in the same step, so a width remembered from the start
        // of the pan would give the wrong ratio: 10 px would read 0.01 instead of 0.02 in the
        // second step.
        engine->GetScreen().width = step.screenWidth;
        engine->Input().primaryPosition.x = step.pointerX;
        input.Update();
        EXPECT_FLOAT_EQ(input.DeltaXRatio(), step.ratio);
        // The changed flag has to agree with the ratio, so the last step, 1 / 2000 = 0.0005, must
        // report no change as well as a zero ratio.
        EXPECT_EQ(input.DeltaXChanged(), step.ratio != 0.f);
    }
    input.DeInitialize();
}

TEST_F(CharacterFixture, InputHandlerIsSubscribedOnlyWhilePlaying) {
    Engine::SceneObject& shopper = engine->CreateObject("Shopper");
    auto& input = shopper.AddComponent<Inputs::CharacterInputHandler>();
    input.Initialize();
    EXPECT_FALSE(input.InputsEnabled());
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    EXPECT_TRUE(input.InputsEnabled());
    input.OnDown();
    EXPECT_TRUE(input.IsPointerDown());
    EventManager::Send(GamePlay::DesignElements::Events::LevelEndTriggeredEvent::Create());
    EXPECT_FALSE(input.InputsEnabled());
    // No release is sent here: the level end itself drops the held press, so it cannot leak into
    // the next attempt.
    EXPECT_FALSE(input.IsPointerDown());
    input.DeInitialize();
}

// Plain pointers to objects living in the engine given to MakeFollower; they own nothing and must
// not be used after that engine is gone.
struct FollowerRig {
    Engine::SceneObject* object;
    CharacterFollowerMovementController* movement;
    Engine::SplineFollower* follower;
};

// Leaves Initialize to the caller, because the top platform test drives the movement without it.
// The normalSpeed of 4 is the followSpeed expected while walking.
FollowerRig MakeFollower(Engine::Engine& engine) {
    Engine::SceneObject& object = engine.CreateObject("Follower");
    auto& follower = object.AddComponent<Engine::SplineFollower>();
    auto& movement = object.AddComponent<CharacterFollowerMovementController>();
    movement.normalSpeed = 4.f;
    return {&object, &movement, &follower};
}

TEST_F(CharacterFixture, FollowerWalksOnlyOnPressesWhileAllowed) {
    FollowerRig rig = MakeFollower(*engine);
    rig.movement->Initialize();
    EventManager::Send(Inputs::Events::InputStartedEvent::Create());
    EXPECT_EQ(rig.follower->followSpeed, 0.f); // pressed before play: no walk
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    EXPECT_EQ(rig.follower->followSpeed, 0.f);
    EventManager::Send(Inputs::Events::InputStartedEvent::Create());
    EXPECT_EQ(rig.follower->followSpeed, 4.f);
    EventManager::Send(Inputs::Events::InputEndedEvent::Create());
    EXPECT_EQ(rig.follower->followSpeed, 0.f);
    // The follower is walking again when the suspicion starts, so the zero speed below is the
    // effect of SuspectStarted and not of an earlier release.
    EventManager::Send(Inputs::Events::InputStartedEvent::Create());
    rig.movement->SuspectStarted();
    EXPECT_EQ(rig.follower->followSpeed, 0.f);
    rig.movement->SuspectFinished();
    EXPECT_EQ(rig.follower->followSpeed, 0.f); // until the next press
    EventManager::Send(GameStates::GamePlayingEndEvent::Create());
    EventManager::Send(Inputs::Events::InputStartedEvent::Create());
    EXPECT_EQ(rig.follower->followSpeed, 0.f);
    rig.movement->LevelEndTriggered();
    // The level end switches following off altogether, where the earlier stops just set the speed
    // to 0.
    EXPECT_FALSE(rig.follower->follow);
}

TEST_F(CharacterFixture, TopPlatformSequenceCarriesStepsAndTurns) {
    FollowerRig rig = MakeFollower(*engine);
    rig.movement->stepUpDuration = 0.1f;
    // A duration of 0 makes the final placement a jump, which also covers the case where there is
    // no time to divide by.
    rig.movement->placeOnTopPlatformDuration = 0.f;
    rig.movement->turnAroundDuration = 0.05f;
    // Following is off so that the position checked below comes from the platform sequence and not
    // from the spline.
    rig.follower->follow = false;
    Engine::SceneObject& guy = engine->CreateObject("Guy", &rig.object->GetTransform());
    // The guy stands 2 ahead of the follower that carries him, so the follower must stop 2 short
    // for him to arrive at the right spot.
    guy.GetTransform().SetLocalPosition({0, 0, 2});
    Engine::SceneObject& top = engine->CreateObject("Top");
    top.GetTransform().SetPosition({0, 3, 50});
    rig.movement->MoveToTopPlatform(top.GetTransform(), guy.GetTransform());
    // The first frame shows the start.
    EXPECT_EQ(rig.object->GetTransform().Position(), Engine::Vec3(0.f));
    // 30 ticks make 0.6 s, well beyond the 0.1 + 0 + 0.05 s of the three stages, so the sequence
    // has ended when the end position is read.
    for (int i = 0; i < 30; ++i) {
        engine->Tick(0.02f);
    }
    // Carried to 0.55 short of the centre (minus the guy's offset), then 2.5 forward at once.
    Engine::Vec3 end = rig.object->GetTransform().Position();
    // The sum is 49.95. It is the follower's position that is checked, which is why the guy's
    // offset of 2 is taken off.
    EXPECT_NEAR(end.z, 50.f - 2.f - 0.55f + 2.5f, 1e-4f);
    EXPECT_NEAR(end.y, 3.f, 1e-4f);
    EXPECT_NEAR(guy.GetTransform().Forward().z, -1.f, 1e-4f);
}

TEST_F(CharacterFixture, SlotsAreGivenBySideInAuthoredOrder) {
    Engine::SceneObject& guy = engine->CreateObject("Guy");
    auto& slots = guy.AddComponent<GuyFollowersController>();
    Engine::SceneObject& r1 = engine->CreateObject("R1", &guy.GetTransform());
    Engine::SceneObject& r2 = engine->CreateObject("R2", &guy.GetTransform());
    Engine::SceneObject& l1 = engine->CreateObject("L1", &guy.GetTransform());
    // The order of the keys is the order in which slots are handed out, so R1 must come before R2
    // for the checks below. The lists are filled before Initialize.
    slots.rightFollowers.keys = {&r1, &r2};
    slots.leftFollowers.keys = {&l1};
    slots.Initialize();
    Engine::Transform* got = nullptr;
    ASSERT_TRUE(slots.GetEmptyFollower(got, {2, 0, 0}));
    EXPECT_EQ(got, &r1.GetTransform());
    ASSERT_TRUE(slots.GetEmptyFollower(got, {2, 0, 0}));
    EXPECT_EQ(got, &r2.GetTransform());
    EXPECT_FALSE(slots.GetEmptyFollower(got, {2, 0, 0})); // the left side is not tried
    // A failed request clears the output, so the caller does not keep the slot returned by the
    // previous call.
    EXPECT_EQ(got, nullptr);
    ASSERT_TRUE(slots.GetEmptyFollower(got, {0, 0, 0})); // x = 0 takes a left slot
    EXPECT_EQ(got, &l1.GetTransform());
    // R2 stays occupied, so getting R1 next shows that a freed slot is found again by the same
    // search from the front.
    slots.FreeFollower(&r1.GetTransform());
    ASSERT_TRUE(slots.GetEmptyFollower(got, {1, 0, 0}));
    EXPECT_EQ(got, &r1.GetTransform());
    slots.DeInitialize();
    // R1 and R2 are both held at this point, so the empty side shows that DeInitialize released
    // them.
    EXPECT_FALSE(slots.RightFollowers().AnyOccupied());
}

TEST_F(CharacterFixture, ShopperAnimationFollowsPlayAndPresses) {
    Engine::SceneObject& shopper = engine->CreateObject("Shopper");
    Engine::SceneObject& model = engine->CreateObject("Model", &shopper.GetTransform());
    auto& animator = model.AddComponent<Engine::Animator>();
    auto& anim = shopper.AddComponent<Animations::CharacterAnimatorController>();
    animator.SetController(ControllerOf(anim.AllStates()));
    // Counts the true bools over all states as well as checking the named one, so a state left on
    // beside the new one fails too.
    auto on = [&](const char* name) {
        int count = 0;
        for (const auto& s : anim.AllStates()) {
            count += animator.GetBool(s) ? 1 : 0;
        }
        return count == 1 && animator.GetBool(name);
    };
    anim.Initialize();
    EXPECT_TRUE(on("Idle"));
    anim.Walk();
    EXPECT_TRUE(on("Idle")); // not playing
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    anim.Walk();
    EXPECT_TRUE(on("Disguise")); // playing, standing still
    EventManager::Send(Inputs::Events::InputStartedEvent::Create());
    EXPECT_TRUE(on("Walk"));
    anim.Throw();
    EventManager::Send(Inputs::Events::InputStartedEvent::Create());
    EXPECT_TRUE(on("Throw")); // a throw holds until its bag arrives
    // Win is called while the throw still holds, and the failure event comes after the win: each
    // of these end states replaces the one before it.
    anim.Win(true);
    EXPECT_TRUE(on("AlternativeWin"));
    EventManager::Send(GameStates::GameFailedEvent::Create(nullptr));
    EXPECT_TRUE(on("Fail"));
    anim.DeInitialize();
}

TEST_F(CharacterFixture, GuyTurnsTowardsTheShopperAndOpensArms) {
    Engine::SceneObject& shopper = engine->CreateObject("Shopper");
    shopper.AddComponent<Character>();
    Engine::SceneObject& guy = engine->CreateObject("Guy");
    Engine::SceneObject& model = engine->CreateObject("Model", &guy.GetTransform());
    auto& animator = model.AddComponent<Engine::Animator>();
    auto& slots = guy.AddComponent<GuyFollowersController>();
    Engine::SceneObject& l1 = engine->CreateObject("L1", &guy.GetTransform());
    // The guy gets a single slot, on the left, so filling it below can open the left arm alone.
    slots.leftFollowers.keys = {&l1};
    auto& anim = guy.AddComponent<Animations::GuyAnimatorController>();
    animator.SetController(ControllerOf(anim.AllStates()));
    anim.Initialize();
    slots.Initialize();
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    EventManager::Send(Inputs::Events::InputStartedEvent::Create());
    EXPECT_TRUE(animator.GetBool("Walk"));
    EventManager::Send(GamePlay::Managers::Events::SuspectStartedEvent::Create());
    EXPECT_TRUE(animator.GetBool("TurnLeft")); // same x counts as left
    // A press during the suspicion must not start the walk again or interrupt the turn. It is not
    // remembered either: the guy goes to Idle when the suspicion ends.
    EventManager::Send(Inputs::Events::InputStartedEvent::Create());
    EXPECT_TRUE(animator.GetBool("TurnLeft"));
    EventManager::Send(GamePlay::Managers::Events::SuspectFinishedUnsuccesfullyEvent::Create());
    EXPECT_TRUE(animator.GetBool("Idle"));
    // The guy stays at x = 0, so moving the shopper to x = 1 puts her on his right and selects the
    // other turn.
    shopper.GetTransform().SetPosition({1, 0, 0});
    EventManager::Send(GamePlay::Managers::Events::SuspectStartedEvent::Create());
    EXPECT_TRUE(animator.GetBool("TurnRight"));
    EventManager::Send(GamePlay::Managers::Events::SuspectFinishedUnsuccesfullyEvent::Create());
    Engine::Transform* slot = nullptr;
    // A negative x asks for the left side and takes L1, which is what UpdateOpenArms then finds
    // occupied.
    slots.GetEmptyFollower(slot, {-3, 0, 0});
    anim.UpdateOpenArms(false);
    EXPECT_TRUE(animator.GetBool("OpenLeftArm"));
    EXPECT_FALSE(animator.GetBool("Suspect"));
}

TEST_F(CharacterFixture, CameraDistanceGrowsWithSidewaysSeparationAndBlends) {
    Engine::SceneObject& rig = engine->CreateObject("Rig");
    auto& vcam = rig.AddComponent<Engine::VirtualCamera>();
    vcam.body.cameraDistance = 12.f;
    auto& controller = rig.AddComponent<Cameras::CameraRigController>();
    controller.edgeDistanceAddition = 4.f;
    controller.maxCharacterDistance = 2.f;
    controller.suspectDistanceAddition = 3.f;
    controller.Initialize();
    EXPECT_FLOAT_EQ(controller.DistanceFor(1.f, 1.f), 12.f);
    // The addition is 4 * separation / 2: a separation of 1 gives 12 + 2 = 14, and 4 gives 12 + 8
    // = 20. The sign of the separation does not matter.
    EXPECT_FLOAT_EQ(controller.DistanceFor(-1.f, 0.f), 14.f);
    EXPECT_FLOAT_EQ(controller.DistanceFor(4.f, 0.f), 20.f); // unclamped
    EventManager::Send(GamePlay::Managers::Events::SuspectStartedEvent::Create());
    // The event only starts the blend, so the distance is still 12 until the engine ticks; 40
    // ticks, 0.8 s, then bring it to 12 + 3 = 15.
    EXPECT_FLOAT_EQ(controller.CameraDistance(), 12.f);
    for (int i = 0; i < 40; ++i) {
        engine->Tick(0.02f);
    }
    EXPECT_FLOAT_EQ(controller.CameraDistance(), 15.f);
    // A level end outside play changes nothing.
    EventManager::Send(GamePlay::DesignElements::Events::LevelEndTriggeredEvent::Create());
    engine->Tick(0.02f);
    EXPECT_FLOAT_EQ(controller.CameraDistance(), 15.f);
    controller.DeInitialize();
    EXPECT_EQ(vcam.body.Damping(), Engine::Vec3(0.f));
}

} // namespace

namespace {

TEST_F(CharacterFixture, TheKickedGuyFallsWithHisBonesAndIsWholeAgainForTheNextLevel) {
    Engine::PhysicsWorld world;
    world.Install(*engine);
    Engine::SceneObject& guy = engine->CreateObject("Guy");
    // The guy stays inactive while his bones and controller are put together, and is activated
    // once the fields of the controller are set.
    guy.SetActive(false);
    guy.GetTransform().SetPosition({0, 2, 10});
    Engine::SceneObject& model = engine->CreateObject("Model", &guy.GetTransform());
    auto& animator = model.AddComponent<Engine::Animator>();
    Engine::SceneObject& ragdoll = engine->CreateObject("Ragdoll", &guy.GetTransform());
    struct Bone {
        const char* name;
        float height;
        float drag;
    };
    std::vector<Engine::SceneObject*> bones;
    for (const Bone& b : {Bone{"Hips", 1.f, 0.f}, Bone{"Chest", 1.4f, 0.8f}, Bone{"Head", 1.75f, 1.6f}}) {
        Engine::SceneObject& bone = engine->CreateObject(b.name, &ragdoll.GetTransform());
        bone.GetTransform().SetLocalPosition({0, b.height, 0});
        auto& body = bone.AddComponent<Engine::Rigidbody>();
        // The bones start kinematic and stay in their authored pose until EnableRagdoll hands them
        // to the simulation.
        body.isKinematic = true;
        body.mass = 5.f;
        body.drag = b.drag;
        bone.AddComponent<Engine::SphereCollider>().radius = 0.15f;
        // The order matters: indices 0 and 2 are used as hips and head below, and the heights
        // array is compared index by index.
        bones.push_back(&bone);
    }
    auto& physics = guy.AddComponent<GuyPhysicsController>();
    physics.figure = &model;
    physics.hipsBone = bones[0];
    physics.headBone = bones[2];
    guy.SetActive(true);
    physics.Initialize();

    physics.EnableRagdoll();
    EXPECT_FALSE(animator.Enabled());
    for (int i = 0; i < 30; ++i) {
        engine->Tick(0.02f);
    }
    const Engine::Vec3 hips = bones[0]->GetTransform().Position();
    const Engine::Vec3 drawn = model.GetTransform().Position();
    EXPECT_GT(hips.z, 11.f) << "the kick pushes him away";
    EXPECT_GT(drawn.z, 10.5f) << "the drawn figure goes with his bones";
    // The hips are authored 1 above the model's origin, so however the figure tips over, its
    // origin may be at most that far from them.
    EXPECT_LE(glm::distance(drawn, hips), 1.f + 1e-3f) << "it keeps to his hips";
    // A dot product of 0.95 corresponds to a lean of about 18 degrees, so he must have tipped
    // further than that after 0.6 s.
    EXPECT_LT(glm::dot(model.GetTransform().Up(), Engine::Vec3(0, 1, 0)), 0.95f)
        << "he does not stay upright";

    // The next level: bones and figure back as authored, under the animator again.
    physics.Initialize();
    engine->Tick(0.02f);
    EXPECT_TRUE(animator.Enabled());
    EXPECT_EQ(model.GetTransform().LocalPosition(), Engine::Vec3(0.f));
    EXPECT_NEAR(glm::dot(model.GetTransform().Up(), Engine::Vec3(0, 1, 0)), 1.f, 1e-5f);
    const float heights[] = {1.f, 1.4f, 1.75f};
    for (size_t i = 0; i < bones.size(); ++i) {
        // Local positions are compared, so the result depends on each bone's place under the
        // ragdoll object and not on where the guy stands.
        EXPECT_NEAR(glm::distance(bones[i]->GetTransform().LocalPosition(), Engine::Vec3(0, heights[i], 0)),
                    0.f, 1e-4f)
            << bones[i]->Name();
    }
    // The world is a local that dies at the end of this test, before the fixture destroys the
    // engine, so it is detached first. An ASSERT that fails above would return early and skip
    // this, so the checks use EXPECT.
    world.Uninstall(*engine);
}

} // namespace
