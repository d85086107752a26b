/*
 * Checks gameplay rules against a live engine: how carried bags fan out, how the stack is named
 * and emptied, when the throw timer runs, when a throw is allowed, and how a thrown bag tracks its
 * target. The fixture builds a new engine for a test and advances it in fixed steps, so elapsed
 * time is frames times dt. The throw tests drive the managers mainly through EventManager
 * messages, then read the timer, the throw result or the bag count. Objects and components belong
 * to the engine, and tests hold plain references or pointers to them.
 */
#include "game/characters/shopper/BaseCharacter.h"
#include "game/framework/Brindle.h"
#include "game/framework/SaveSystem.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/InputEvents.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/gameplay/bags/BagThrowManager.h"
#include "game/gameplay/bags/CharacterDummyBagController.h"
#include "game/gameplay/bags/DummyShoppingBag.h"
#include "game/gameplay/girls/Girl.h"
#include "game/gameplay/stairs/Step.h"
#include "game/gameplay/suspicion/SuspectManager.h"
#include "game/framework/events/LevelCreationEvents.h"
#include "game/levels/LevelData.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace BrindleGames;
using namespace BrindleGames::GamePlay;
using EventSystem::EventManager;

class GameplayFixture : public ::testing::Test {
protected:
    // Both resets come before the engine is constructed, so that state kept outside it does not
    // carry over from the previous test in the same process.
    GameplayFixture() {
        Brindle::ResetForNewEngine();
        Save::SaveSystem::ResetForNewEngine();
        engine = std::make_unique<Engine::Engine>();
    }
    ~GameplayFixture() override {
        // Quit runs while the engine still exists; only then is it destroyed.
        engine->Quit();
        engine.reset();
    }
    // Simulated time is frames * dt: Tick(4) with the default step advances 0.4 s, without waiting
    // in real time.
    void Tick(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            engine->Tick(dt);
        }
    }
    std::unique_ptr<Engine::Engine> engine;
};

struct FanCase {
    int n;
    // Already includes the 0.3 spacing handed to FanPlacement, so n = 3 is stored as 0.9, not 3.
    float positionSteps; // multiples of v
    float rotationSteps; // multiples of the unit rotation
};

class FanPlacement : public ::testing::TestWithParam<FanCase> {};

TEST_P(FanPlacement, AlternatesSidesOutwards) {
    const FanCase c = GetParam();
    const Engine::Vec3 v(0.075f, 0.016f, 0.f);
    const Engine::Vec3 unit(0.f, 0.f, 10.f);
    // For n = 3 the offset is 0.9 * v = (0.0675, 0.0144, 0) and the rotation is built from -2 *
    // unit, which is -20 on z.
    TransformData data = Characters::FanPlacement(c.n, 0.3f, v, unit);
    const Engine::Vec3 expected = v * c.positionSteps;
    EXPECT_NEAR(data.Position().x, expected.x, 1e-5f);
    EXPECT_NEAR(data.Position().y, expected.y, 1e-5f);
    const Engine::Quat expectedRotation = Engine::EulerToQuat(unit * c.rotationSteps);
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1 instead of the components.
    EXPECT_NEAR(std::abs(glm::dot(data.Rotation(), expectedRotation)), 1.f, 1e-5f);
    EXPECT_EQ(data.Scale(), Engine::Vec3(1.f));
}

// Distance grows as n * 0.3, positive for odd n and negative for even n. Rotation grows only once
// per pair, as n / 2 rounded up, with the opposite sign: 1 and 2 give -1 and 1, 3 and 4 give -2
// and 2.
INSTANTIATE_TEST_SUITE_P(Table, FanPlacement,
                         ::testing::Values(FanCase{0, 0.f, 0.f}, FanCase{1, 0.3f, -1.f}, FanCase{2, -0.6f, 1.f},
                                           FanCase{3, 0.9f, -2.f}, FanCase{4, -1.2f, 2.f}, FanCase{5, 1.5f, -3.f}));

TEST_F(GameplayFixture, StackNamesBagsByCountAndRefusesAnEmptyTake) {
    auto& shopper = engine->CreateObject("Shopper");
    auto& stack = shopper.AddComponent<Characters::CharacterDummyBagController>();
    std::vector<DesignElements::ShoppingBags::DummyShoppingBag*> bags;
    for (int i = 0; i < 3; ++i) {
        bags.push_back(&engine->CreateObject("bag").AddComponent<DesignElements::ShoppingBags::DummyShoppingBag>());
        stack.Add(*bags.back(), true);
    }
    // Names are one-based and follow the count after adding, so bags[0] is "1" although all three
    // objects were created as "bag".
    EXPECT_EQ(bags[0]->GetSceneObject().Name(), "1");
    EXPECT_EQ(bags[2]->GetSceneObject().Name(), "3");
    // GetLatest also removes the bag it returns, which is why the count on the next line is 2 and
    // not 3.
    EXPECT_EQ(&stack.GetLatest(), bags[2]);
    EXPECT_EQ(stack.CurrentDummyBagCount(), 2);
    // These two calls take the remaining bags, so the next one meets an empty stack and has to
    // throw.
    stack.GetLatest();
    stack.GetLatest();
    EXPECT_THROW(stack.GetLatest(), std::out_of_range);
}

class ThrowTimer : public GameplayFixture {
protected:
    // The base constructor has already run, so the engine exists here. The manager is created
    // before the playing event is sent, so it is there to receive it.
    ThrowTimer() {
        manager = &engine->CreateObject("BagThrowManager").AddComponent<Managers::BagThrowManager>();
        manager->throwPeriod = 1.f;
        EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    }
    Managers::BagThrowManager* manager = nullptr;
};

TEST_F(ThrowTimer, FreezesWhileStandingAndResetsOnSuspicion) {
    EventManager::Send(Characters::Inputs::Events::InputStartedEvent::Create());
    Tick(4);
    EXPECT_NEAR(manager->CurrentDuration(), 0.4f, 1e-4f);
    EventManager::Send(Characters::Inputs::Events::InputEndedEvent::Create());
    // Another 0.5 s passes, yet the timer stays at 0.4: ending the input pauses it without
    // clearing it.
    Tick(5);
    EXPECT_NEAR(manager->CurrentDuration(), 0.4f, 1e-4f);
    EventManager::Send(Managers::Events::SuspectStartedEvent::Create());
    // Read with no Tick in between, so the reset has to happen while the event is being sent.
    EXPECT_EQ(manager->CurrentDuration(), 0.f);
    // Input starts during the suspicion and is not sent again afterwards, so the later run also
    // shows that the manager remembers it while blocked.
    EventManager::Send(Characters::Inputs::Events::InputStartedEvent::Create());
    Tick(3);
    EXPECT_EQ(manager->CurrentDuration(), 0.f); // blocked while he looks
    EventManager::Send(Managers::Events::SuspectFinishedUnsuccesfullyEvent::Create());
    // 1.2 s against a period of 1 leaves 0.2. No shopper, bag or girl exists in this test, so the
    // attempt at 1 s has nothing to throw.
    Tick(12);
    EXPECT_NEAR(manager->CurrentDuration(), 0.2f, 1e-3f); // a dropped attempt restarts from 0
}

struct ThrowCase {
    float remaining;
    bool thrown;
};

// ThrowTimer already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class ThrowWindow : public ThrowTimer, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowWindow, NoThrowInTheLastHalfSecondBeforeASuspicion) {
    using LevelCreation::LevelRecordFields;
    auto& shopperObject = engine->CreateObject("Shopper");
    auto& hand = engine->CreateObject("Hand", &shopperObject.GetTransform());
    auto& stack = shopperObject.AddComponent<Characters::CharacterDummyBagController>();
    stack.rightHandTransform = &hand;
    auto& shopper = shopperObject.AddComponent<Characters::Character>();
    // Awake is called by hand, after the hand and the sibling components are in place; the bag and
    // the girl below follow the same order.
    shopper.Awake();
    auto& bagObject = engine->CreateObject("bag");
    bagObject.AddComponent<DesignElements::ShoppingBags::DummyShoppingBagMovementController>();
    auto& bag = bagObject.AddComponent<DesignElements::ShoppingBags::DummyShoppingBag>();
    bag.Awake();
    stack.Add(bag, false);
    auto& girlObject = engine->CreateObject("Girl");
    girlObject.AddComponent<DesignElements::Girls::GirlHealthController>();
    auto& girl = girlObject.AddComponent<DesignElements::Girls::Girl>();
    girl.Awake();

    Levels::LevelData level;
    // Equal minimum and maximum leave no random spread, so the time to the first suspicion is
    // exactly the case's value.
    level.suspectData.*LevelRecordFields::minFirstSuspectPeriod = GetParam().remaining;
    level.suspectData.*LevelRecordFields::maxFirstSuspectPeriod = GetParam().remaining;
    engine->CreateObject("SuspectManager").AddComponent<Managers::SuspectManager>().Initialize(level);
    EventManager::Send(LevelCreation::Events::CharacterSpawnedEvent::Create(&shopper, nullptr));
    EventManager::Send(DesignElements::Events::GirlDoneChasingEvent::Create(&girl, &girlObject.GetTransform()));

    // Asked directly, with no Tick, so the remaining time has not shrunk. The call performs the
    // throw as well as reporting it, so the bag count is read afterwards.
    EXPECT_EQ(manager->CheckForThrowing(), GetParam().thrown);
    EXPECT_EQ(stack.CurrentDummyBagCount(), GetParam().thrown ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Remaining, ThrowWindow, ::testing::Values(ThrowCase{0.49f, false}, ThrowCase{0.6f, true}));

// The guy at the level end: play goes on for the climb, but the finger was cut off there without a
// release, and a girl he passes on the stairs must not draw a bag the stairs are waiting for.
TEST_F(ThrowTimer, NothingIsThrownOnceTheLevelEndIsReached) {
    auto& shopperObject = engine->CreateObject("Shopper");
    auto& hand = engine->CreateObject("Hand", &shopperObject.GetTransform());
    auto& stack = shopperObject.AddComponent<Characters::CharacterDummyBagController>();
    stack.rightHandTransform = &hand;
    auto& shopper = shopperObject.AddComponent<Characters::Character>();
    shopper.Awake();
    auto& bagObject = engine->CreateObject("bag");
    bagObject.AddComponent<DesignElements::ShoppingBags::DummyShoppingBagMovementController>();
    auto& bag = bagObject.AddComponent<DesignElements::ShoppingBags::DummyShoppingBag>();
    bag.Awake();
    stack.Add(bag, false);
    auto& girlObject = engine->CreateObject("Girl");
    girlObject.AddComponent<DesignElements::Girls::GirlHealthController>();
    auto& girl = girlObject.AddComponent<DesignElements::Girls::Girl>();
    girl.Awake();
    EventManager::Send(LevelCreation::Events::CharacterSpawnedEvent::Create(&shopper, nullptr));

    // No matching InputEndedEvent follows, so only the level end can stop the timer.
    EventManager::Send(Characters::Inputs::Events::InputStartedEvent::Create());
    Tick(5);
    EventManager::Send(DesignElements::Events::LevelEndTriggeredEvent::Create());
    EventManager::Send(DesignElements::Events::GirlDoneChasingEvent::Create(&girl, &girlObject.GetTransform()));
    // 3 s is three full throw periods, so a timer still running would have attempted a throw.
    Tick(30);
    EXPECT_EQ(stack.CurrentDummyBagCount(), 1) << "the timer stopped with the walk";
    // The direct call must refuse too, which shows that the level end blocks the throw itself and
    // not just the timer.
    EXPECT_FALSE(manager->CheckForThrowing());
    EXPECT_EQ(stack.CurrentDummyBagCount(), 1);

    // The next level throws again.
    manager->Initialize(Levels::LevelData{});
    // Initialize is followed by a new playing event and a new girl event, repeating the setup
    // sequence before a throw is expected.
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    EventManager::Send(DesignElements::Events::GirlDoneChasingEvent::Create(&girl, &girlObject.GetTransform()));
    EXPECT_TRUE(manager->CheckForThrowing());
    EXPECT_EQ(stack.CurrentDummyBagCount(), 0);
}

// The girl walks on while the bag is in the air: it aims at where her head is each frame, lands
// there and only then takes its point of health.
TEST_F(GameplayFixture, AThrownBagFollowsAMovingGirlAndHitsHerOnArrival) {
    namespace Bags = DesignElements::ShoppingBags;
    auto& hand = engine->CreateObject("Hand");
    hand.GetTransform().SetPosition(Engine::Vec3(0.f, 1.f, 0.f));
    auto& bagObject = engine->CreateObject("bag");
    auto& movement = bagObject.AddComponent<Bags::DummyShoppingBagMovementController>();
    movement.throwDuration = 0.4f;
    movement.waitingBeforeThrowDuration = 0.1f;
    bagObject.AddComponent<Bags::DummyShoppingBag>().Awake();
    movement.Awake();
    auto& girlObject = engine->CreateObject("Girl");
    auto& head = engine->CreateObject("Head", &girlObject.GetTransform());
    head.GetTransform().SetLocalPosition(Engine::Vec3(0.f, 1.6f, 0.f));
    auto& health = girlObject.AddComponent<DesignElements::Girls::GirlHealthController>();
    auto& girl = girlObject.AddComponent<DesignElements::Girls::Girl>();
    girl.headTransform = &head;
    girl.Awake();
    health.Awake();
    // Two points, so that a repeated hit would show up as 0 in the last check.
    health.Initialize(2);
    girlObject.GetTransform().SetPosition(Engine::Vec3(3.f, 0.f, 4.f));

    // The callback holds a reference to health, so that component must stay alive until the bag
    // lands.
    movement.Throw(girl.HeadTransform(), hand.GetTransform(),
                   [&](int change) { health.ChangeHealth(change); });
    // 0.15 s in total: 0.1 s of waiting, then 0.05 s of the 0.4 s flight.
    Tick(3, 0.05f); // still in the hand, then on its way
    girlObject.GetTransform().SetPosition(Engine::Vec3(3.f, 0.f, 7.f));
    // Now 0.25 s in, with the flight due to end at 0.5 s, so the bag must be strictly between the
    // hand at z = 0 and the girl at z = 7.
    Tick(2, 0.05f);
    EXPECT_EQ(health.CurrentHealth(), 2) << "no hit before the bag arrives";
    EXPECT_GT(bagObject.GetTransform().Position().z, 0.f);
    EXPECT_LT(bagObject.GetTransform().Position().z, 7.f);
    girlObject.GetTransform().SetPosition(Engine::Vec3(2.f, 0.f, 9.f));
    // Reaches 0.65 s, past the arrival time. The head is expected at (2, 0, 9) plus its local
    // offset (0, 1.6, 0).
    Tick(8, 0.05f);
    EXPECT_EQ(health.CurrentHealth(), 1);
    const Engine::Vec3 landed = bagObject.GetTransform().Position();
    EXPECT_NEAR(glm::length(landed - Engine::Vec3(2.f, 1.6f, 9.f)), 0.f, 1e-4f)
        << "at her head where she is now";
    Tick(5, 0.05f);
    EXPECT_EQ(health.CurrentHealth(), 1) << "one bag, one point";
}

} // namespace
