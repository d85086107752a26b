// The carried-bag stack, the girls, the suspicion cycle and the stairs, each on a few bare objects.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/BlendShapes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/characters/animation/GuyAnimatorController.h"
#include "game/characters/guy/Guy.h"
#include "game/characters/guy/GuyFollowersController.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/flow/AllLevels.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/Brindle.h"
#include "game/framework/SaveSystem.h"
#include "game/framework/events/CharacterEvents.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/LevelCreationEvents.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/framework/events/ShoppingBagCollectedEvent.h"
#include "game/gameplay/bags/BagThrowManager.h"
#include "game/gameplay/bags/CharacterDummyBagController.h"
#include "game/gameplay/bags/DummyShoppingBag.h"
#include "game/gameplay/bags/DummyShoppingBagSpawner.h"
#include "game/gameplay/bags/ShoppingBagCollectableManager.h"
#include "game/gameplay/girls/Girl.h"
#include "game/gameplay/outcome/CharacterLevelEndMovementController.h"
#include "game/gameplay/stairs/LevelEnd.h"
#include "game/gameplay/stairs/StepGirl.h"
#include "game/gameplay/suspicion/DisguiseBag.h"
#include "game/gameplay/suspicion/DisguiseManager.h"
#include "game/gameplay/suspicion/SuspectManager.h"
#include "game/gameplay/trash/Trash.h"
#include "game/levels/LevelData.h"
#include "game/levels/TransformRecords.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace BrindleGames;
using namespace BrindleGames::GamePlay;
using EventSystem::EventManager;
namespace Bags = DesignElements::ShoppingBags;
namespace Girls = DesignElements::Girls;

// Counts the events of one class sent while it is enabled.
template <class E> class EventCounter : public Engine::Component {
public:
    int count = 0;
    // The event manager is handed this counter's address, so what OnEnable registers OnDisable
    // takes back with the same event class and method. A counter that is switched off misses
    // events and does not catch up on them later.
    void OnEnable() override { EventManager::RegisterHandler<&EventCounter::On>(this); }
    void OnDisable() override { EventManager::UnregisterHandler<&EventCounter::On>(this); }
    // The event's contents are ignored, so a counter tells how often something happened but not to
    // whom. A test that needs to know which girl or bag it was has to ask that object itself.
    void On(const E&) { ++count; }
};

// Base of the fixtures here. GoogleTest builds a new fixture for each test, so each one gets its
// own engine, and scene objects are made in the test itself or by the Make helpers. Time moves
// only through Tick, which lets the tests reason in whole frames.
class Elements : public ::testing::Test {
protected:
    Elements() {
        // Both resets act on static state that is not tied to this fixture object, so they come
        // before the engine of this test is made.
        Brindle::ResetForNewEngine();
        Save::SaveSystem::ResetForNewEngine();
        engine = std::make_unique<Engine::Engine>();
    }
    ~Elements() override {
        // Resetting the engine here, rather than leaving it to the member's own destruction,
        // matters: members die in reverse order of declaration, so bagTemplate would go before the
        // engine while the spawner still holds its address. In this body the template is still
        // alive.
        engine->Quit();
        engine.reset();
    }
    // With the default step ten frames are one second, so Tick(25) is 2.5 s. Tests that need finer
    // timing pass their own dt, which then applies to all frames of that call.
    void Tick(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            engine->Tick(dt);
        }
    }

    // A shopper with her stack and anchors, and the carried-bag spawner that feeds it.
    Characters::Character& MakeShopper() {
        // The anchors are set on the stack before the shopper wakes, and the spawned event goes
        // out last, when the spawner exists and has its template. A manager created after this
        // call has missed that event, which is why several tests send it a second time. Awake is
        // called by hand so that she is ready without a frame having run.
        auto& object = engine->CreateObject("Shopper");
        auto& anchor = engine->CreateObject("BagAnchor", &object.GetTransform());
        auto& hand = engine->CreateObject("RightHand", &object.GetTransform());
        stack = &object.AddComponent<Characters::CharacterDummyBagController>();
        stack->shoppingBagsParent = &anchor;
        stack->rightHandTransform = &hand;
        auto& shopper = object.AddComponent<Characters::Character>();
        shopper.Awake();
        spawner =
            &engine->CreateObject("DummyShoppingBagSpawner").AddComponent<Bags::DummyShoppingBagSpawner>();
        spawner->dummyShoppingBagTemplate = &bagTemplate;
        EventManager::Send(LevelCreation::Events::CharacterSpawnedEvent::Create(&shopper, nullptr));
        return shopper;
    }

    std::unique_ptr<Engine::Engine> engine;
    Engine::Template bagTemplate{
        "gameplay/DummyShoppingBag", [](Engine::SceneObject& root) {
            // A collect time of 0.3 s is three default frames. The tests below rely on it, both to
            // wait until a fly-in is over and to interrupt one in the middle.
            root.AddComponent<Bags::DummyShoppingBagAnimationController>().collectDuration = 0.3f;
            root.AddComponent<Bags::DummyShoppingBagMovementController>();
            root.AddComponent<Bags::DummyShoppingBagScaleController>();
            root.AddComponent<Bags::DummyShoppingBag>();
            return true;
        }};
    // Neither pointer owns anything: the engine holds the objects. Both stay null until
    // MakeShopper has run, so a test must call that before using the stack or the spawner.
    Characters::CharacterDummyBagController* stack = nullptr;
    Bags::DummyShoppingBagSpawner* spawner = nullptr;
};

TEST_F(Elements, StartingBagsAreNamedByCountAtTheAnchorAndTheNextOneFansOut) {
    MakeShopper();
    // Bags dealt out at the start all lie at the anchor's origin, and bag i is named i + 1, so the
    // three are called 1, 2 and 3.
    spawner->SpawnInitialBags(3);
    ASSERT_EQ(stack->CurrentDummyBagCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto* bag = stack->DummyShoppingBags()[static_cast<size_t>(i)];
        EXPECT_EQ(bag->GetSceneObject().Name(), std::to_string(i + 1));
        EXPECT_EQ(&bag->GetTransform().Parent()->GetSceneObject(), stack->shoppingBagsParent.Get());
        EXPECT_EQ(bag->GetTransform().LocalPosition(), Engine::Vec3(0.f));
    }
    // The offset along x grows by 0.3 of placementOffsetVector for each bag already carried. With
    // three on the stack the next place is 3 * 0.3 = 0.9 of it, even though those three lie
    // unfanned at the anchor.
    const TransformData next = stack->GetTransformDataForNewDummy();
    EXPECT_NEAR(next.Position().x, 0.9f * stack->placementOffsetVector.x, 1e-5f);
    // Zero and a negative count both have to leave the stack as it was, so the total is compared
    // once after the two calls.
    spawner->SpawnInitialBags(0);
    spawner->SpawnInitialBags(-2);
    EXPECT_EQ(stack->CurrentDummyBagCount(), 3) << "no bag for a count of 0 or less";
}

TEST_F(Elements, TwoBagsCollectedInOneFrameGetTheirOwnPlaces) {
    auto& shopper = MakeShopper();
    // She stands away from the world origin so that local and world positions differ. A bag that
    // flew to its local offset taken as a world position would end up somewhere else.
    shopper.GetTransform().SetPosition(Engine::Vec3(0.f, 0.f, 5.f));
    auto& manager = engine->CreateObject("Collect").AddComponent<Managers::ShoppingBagCollectableManager>();
    // The collectable manager was created after MakeShopper sent this event, so it is repeated to
    // tell the manager who the shopper is.
    EventManager::Send(LevelCreation::Events::CharacterSpawnedEvent::Create(&shopper, nullptr));
    (void)manager;
    // Both bags start from the same spot, so the difference between their final places can come
    // only from how many bags were on the stack when each was collected.
    const TransformData where(Engine::Vec3(1.f, 0.f, 8.f), Engine::IdentityQuat, Engine::Vec3(1.f));
    // No frame runs between the two events. The first bag must count as carried as soon as its
    // event is sent, while it is still in flight, or both would be placed for n = 0 and end up
    // inside one another.
    EventManager::Send(DesignElements::Events::ShoppingBagCollectedEvent::Create(nullptr, where));
    EventManager::Send(DesignElements::Events::ShoppingBagCollectedEvent::Create(nullptr, where));
    ASSERT_EQ(stack->CurrentDummyBagCount(), 2);
    Tick(10); // the fly-in is over
    // The first bag was collected with an empty stack, so its offset is 0 * 0.3 and it rests on
    // the anchor. The second found one bag there and gets 1 * 0.3 of the offset vector.
    const Engine::Vec3 first = stack->DummyShoppingBags()[0]->GetTransform().LocalPosition();
    const Engine::Vec3 second = stack->DummyShoppingBags()[1]->GetTransform().LocalPosition();
    EXPECT_NEAR(glm::length(first), 0.f, 1e-4f);
    EXPECT_NEAR(second.x, 0.3f * stack->placementOffsetVector.x, 1e-4f) << "the second was placed for n = 1";
}

// A bag still flying into her hands when it is thrown: the throw has it from then on, so it is held
// in her right hand, then flies to its target and never goes back to her hands on the way.
TEST_F(Elements, ABagThrownDuringItsFlyInGoesToItsTarget) {
    struct Case {
        const char* name;
        bool toStepGirl;
    };
    const Case cases[] = {{"at a flirting girl", false}, {"to a step girl", true}};
    auto& shopper = MakeShopper();
    auto& manager = engine->CreateObject("Collect").AddComponent<Managers::ShoppingBagCollectableManager>();
    (void)manager;
    EventManager::Send(LevelCreation::Events::CharacterSpawnedEvent::Create(&shopper, nullptr));
    // The hand is moved away from the anchor, which sits at her origin. A bag wrongly left at the
    // anchor would then fail the check that it is held in her hand.
    stack->rightHandTransform->GetTransform().SetLocalPosition(Engine::Vec3(0.4f, 1.f, 0.f));
    auto& target = engine->CreateObject("Head");
    target.GetTransform().SetPosition(Engine::Vec3(3.f, 1.5f, 8.f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TransformData where(Engine::Vec3(-1.f, 0.f, 4.f), Engine::IdentityQuat, Engine::Vec3(1.f));
        EventManager::Send(DesignElements::Events::ShoppingBagCollectedEvent::Create(nullptr, where));
        // At 0.05 s of 0.3 s the bag is a sixth of the way through its collect animation, so that
        // movement is still running when the throw begins and could go on pulling the bag towards
        // her.
        Tick(1, 0.05f); // a frame into the fly-in of 0.3 s
        Bags::BaseDummyShoppingBag& bag = stack->GetLatest();
        Bags::DummyShoppingBagMovementController& movement = *bag.MovementController();
        // In frames of 0.05 s the wait takes three frames and the flight eight, so a throw from
        // the hand should end after about 0.55 s. The loop's limit of 1.5 s leaves room for that
        // and keeps a bag that never arrives from hanging the test.
        movement.waitingBeforeThrowDuration = 0.15f;
        movement.throwDuration = 0.4f;
        int hits = 0;
        // The throw to a step girl is given neither a hand nor a callback. That case therefore
        // skips the check for being held, and its hit count has to stay 0.
        if (c.toStepGirl) {
            movement.StepGirlThrow(target.GetTransform());
        } else {
            movement.Throw(target.GetTransform(), stack->RightHandTransform(), [&hits](int) { ++hits; });
        }
        const Engine::Vec3 hand = stack->RightHandTransform().Position();
        float elapsed = 0.f;
        // Measured after the throw call, so it starts from wherever that call left the bag and not
        // from its place in the fly-in.
        float distance = glm::length(target.GetTransform().Position() - bag.GetTransform().Position());
        while (bag.GetSceneObject().ActiveSelf() && elapsed < 1.5f) {
            Tick(1, 0.05f);
            elapsed += 0.05f;
            // The position of a despawned bag is not read, so distance keeps the value from the
            // last frame in which the bag was still active.
            if (!bag.GetSceneObject().ActiveSelf()) {
                break; // arrived and despawned
            }
            // A bag in flight has no parent at all. Being attached to the anchor or to the hand
            // again would make it follow her instead of its target.
            EXPECT_EQ(bag.GetTransform().Parent(), nullptr) << "back in her hands at " << elapsed << " s";
            const Engine::Vec3 at = bag.GetTransform().Position();
            // The sum of 0.05 steps can miss 0.15 by a rounding error, so the small margin fixes
            // which frames count as held: those at 0.05 and 0.10 s. The frame at 0.15 s is already
            // judged as flight.
            if (!c.toStepGirl && elapsed < movement.waitingBeforeThrowDuration - 1e-4f) {
                EXPECT_NEAR(glm::length(at - hand), 0.f, 1e-4f) << "held in her right hand at " << elapsed << " s";
                continue;
            }
            // Each frame in flight is compared with the one before it, not with the start. A short
            // swing back towards her would therefore fail even if the bag still reached its target
            // in the end.
            const float now = glm::length(target.GetTransform().Position() - at);
            EXPECT_LE(now, distance + 1e-4f) << "moved away from its target at " << elapsed << " s";
            distance = now;
        }
        EXPECT_FALSE(bag.GetSceneObject().ActiveSelf()) << "the bag arrived and was despawned";
        // This is the distance in the last active frame, so the bag has to be seen exactly at its
        // target before it is despawned. One that vanished a frame short of it would fail here.
        EXPECT_NEAR(distance, 0.f, 1e-4f) << "it ended at its target";
        EXPECT_EQ(hits, c.toStepGirl ? 0 : 1);
    }
}

// A hand-over with no girl to take the bag fails before the bag leaves her hands.
TEST_F(Elements, AStairHandOverWithNoStepGirlKeepsTheBagInHerHands) {
    struct Case {
        const char* name;
        bool levelEnd;
    };
    // In this order: the manager finds the level end on first use and keeps it.
    const Case cases[] = {{"no level end", false}, {"a stair the staircase does not have", true}};
    auto& shopper = MakeShopper();
    engine->CreateObject("BagThrowManager").AddComponent<Managers::BagThrowManager>();
    EventManager::Send(LevelCreation::Events::CharacterSpawnedEvent::Create(&shopper, nullptr));
    spawner->SpawnInitialBags(1);
    // The same bag is followed through both cases. The failed hand-over of the first case must
    // leave it fit for the second, which collects no new one.
    const Bags::BaseDummyShoppingBag* bag = stack->DummyShoppingBags().front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.levelEnd) {
            // The staircase is added but no steps are built for it, so the stair with index 0
            // asked for below does not exist although a level end is now found.
            auto& end = engine->CreateObject("LevelEnd");
            end.AddComponent<DesignElements::LevelEnds::StepsController>();
            end.AddComponent<DesignElements::LevelEnds::LevelEnd>().Awake();
        }
        // Handlers run inside Send, so an exception thrown by the manager reaches the sender. Its
        // type is left open; what counts is that it comes before the bag has been taken off the
        // stack.
        EXPECT_ANY_THROW(EventManager::Send(Characters::Events::CharacterStairBagDroppedEvent::Create(0)));
        EXPECT_EQ(stack->CurrentDummyBagCount(), 1) << "the bag is still on her stack";
        // Count and parent are checked separately, since a bag could still be listed on the stack
        // after having been detached from the anchor.
        EXPECT_EQ(&bag->GetTransform().Parent()->GetSceneObject(), stack->shoppingBagsParent.Get());
    }
}

// A bin taken again from the pool stands still, and knocked over again it flies as a fresh one does:
// nothing of the last fall's tumbling is left in its pieces.
TEST_F(Elements, AReusedBinKeepsNothingOfItsLastFall) {
    namespace Trashes = DesignElements::Trashes;
    Engine::PhysicsWorld world;
    world.Install(*engine);
    auto& bin = engine->CreateObject("Trash");
    bin.AddComponent<Engine::BoxCollider>().isTrigger = true;
    auto& physics = bin.AddComponent<Trashes::TrashPhysicsController>();
    auto& piece = engine->CreateObject("Lid", &bin.GetTransform());
    piece.GetTransform().SetLocalPosition(Engine::Vec3(0.f, 1.f, 0.f));
    auto& body = piece.AddComponent<Engine::Rigidbody>();
    auto& trash = bin.AddComponent<Trashes::Trash>();
    // Waking the parts comes after the lid and all components are in place, and before the first
    // Initialize. The lid's rotation is then saved as the pose that a reused bin has to return to.
    physics.Awake();
    trash.Awake();
    const Engine::Quat standing = piece.GetTransform().LocalRotation();

    trash.Initialize(Trashes::TrashInitializer::Create(Engine::Vec3(0.f, 0.f, 5.f)));
    trash.Interact();
    Tick(3, 0.02f);
    // The scene has no floor for the lid to hit, so the spin is set directly. The frames that
    // follow let it turn the lid, which leaves both a rotation and a speed to be undone.
    body.SetAngularVelocity(Engine::Vec3(0.f, 4.f, 9.f)); // as a tumble on the floor leaves it
    Tick(3, 0.02f);
    trash.DeInitialize();

    trash.Initialize(Trashes::TrashInitializer::Create(Engine::Vec3(0.f, 0.f, 20.f)));
    // No frame runs between Initialize and these checks, so the speeds and the pose must have been
    // put back by the DeInitialize and Initialize calls themselves and not by a later update.
    EXPECT_EQ(body.Velocity(), Engine::Vec3(0.f));
    EXPECT_EQ(body.AngularVelocity(), Engine::Vec3(0.f));
    EXPECT_EQ(piece.GetTransform().LocalRotation(), standing);
    trash.Interact();
    // A spin of (0, 4, 9) is about 9.8 radians per second. Left in the lid, it would turn it by
    // nearly 1 radian in these 0.1 s, far above the tolerance of 0.001.
    Tick(5, 0.02f);
    // An impulse through its centre moves a piece without turning it.
    const float turned = glm::angle(glm::inverse(standing) * piece.GetTransform().LocalRotation());
    EXPECT_NEAR(turned, 0.f, 1e-3f) << "knocked over again, it spins with the last fall's spin";
}

class GirlFixture : public Elements {
protected:
    // The guy stays at the origin in these tests, so the sign of x decides which side of him a
    // girl belongs to: 3.25 asks for a right slot, -3 for a left one. Health is the number of
    // single hits she takes before she is dismissed.
    Girls::Girl& MakeGirl(Engine::Vec3 at, int health) {
        auto& object = engine->CreateObject("Girl");
        auto& movement = object.AddComponent<Girls::GirlMovementController>();
        auto& healthController = object.AddComponent<Girls::GirlHealthController>();
        auto& girl = object.AddComponent<Girls::Girl>();
        // As when a template is instantiated: every component is there before any wakes.
        girl.Awake();
        movement.Awake();
        healthController.Awake();
        girl.Initialize(Girls::GirlInitializer::Create(at, health));
        return girl;
    }
    // Slots are children of the guy and so move along with him. They are added before Initialize;
    // a test that adds more afterwards has to call it again. There are no left slots here, so a
    // girl with negative x finds no place unless the test adds one.
    Characters::Guy& MakeGuy(int rightSlots) {
        auto& object = engine->CreateObject("Guy");
        followers = &object.AddComponent<Characters::GuyFollowersController>();
        for (int i = 0; i < rightSlots; ++i) {
            followers->rightFollowers.keys.push_back(&engine->CreateObject("Right", &object.GetTransform()));
        }
        followers->Initialize();
        auto& guy = object.AddComponent<Characters::Guy>();
        guy.Awake();
        return guy;
    }
    // Null until MakeGuy has run. The component sits on the guy's object, which the engine owns.
    Characters::GuyFollowersController* followers = nullptr;
};

TEST_F(GirlFixture, ADismissedGirlIgnoresLaterHitsAndFreesHerSlot) {
    auto& counter = engine->CreateObject("Counter")
                        .AddComponent<EventCounter<DesignElements::Events::GirlDismissedEvent>>();
    auto& guy = MakeGuy(1);
    auto& girl = MakeGirl(Engine::Vec3(3.25f, 0.f, 4.f), 1);
    Tick(1); // enables the handlers
    // The slot is taken within this call, as the assertion right after it shows. Without that
    // starting point, a slot found free at the end would prove nothing.
    girl.MovementController()->SetChasing(guy);
    ASSERT_TRUE(followers->RightFollowers().AnyOccupied());
    // With a health of 1 this hit dismisses her. The next one finds her at 0 and must neither
    // lower that to -1 nor send a second dismissal, which would be counted twice.
    girl.HealthController()->ChangeHealth(-1);
    girl.HealthController()->ChangeHealth(-1); // a second bag already on its way
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(girl.HealthController()->CurrentHealth(), 0);
    EXPECT_FALSE(followers->RightFollowers().AnyOccupied()) << "the followers controller freed her slot";
}

TEST_F(GirlFixture, WithNoFreeSlotOnHerSideSheIsAttractedButStaysAndHoldsNone) {
    auto& guy = MakeGuy(1);
    auto& first = MakeGirl(Engine::Vec3(3.25f, 0.f, 4.f), 1);
    auto& second = MakeGirl(Engine::Vec3(3.25f, 0.f, 6.f), 1);
    // The order matters: the first girl takes the one slot on the right, so the second finds none
    // left on her side.
    first.MovementController()->SetChasing(guy);
    second.MovementController()->SetChasing(guy);
    EXPECT_TRUE(second.MovementController()->IsChasing());
    EXPECT_EQ(second.MovementController()->TargetFollower(), nullptr);
    // Two seconds are enough for the first girl to arrive, as the last check confirms. The second
    // standing still is therefore not a matter of too little time, and her position is compared
    // exactly because she should not move at all.
    Tick(20);
    EXPECT_EQ(second.GetTransform().Position(), Engine::Vec3(3.25f, 0.f, 6.f));
    EXPECT_FALSE(second.MovementController()->IsChasingDone());
    EXPECT_TRUE(first.MovementController()->IsChasingDone());
}

TEST_F(GirlFixture, AChaseStillUnderWayWhenPlayEndsNeverArrivesNorCountsInTheNextLevel) {
    auto& arrived = engine->CreateObject("Counter")
                        .AddComponent<EventCounter<DesignElements::Events::GirlDoneChasingEvent>>();
    auto& throws = engine->CreateObject("BagThrowManager").AddComponent<Managers::BagThrowManager>();
    // Two slots on the right let both girls run, so the late one is stopped by the end of play and
    // not by a lack of room.
    auto& guy = MakeGuy(2);
    auto& late = MakeGirl(Engine::Vec3(3.25f, 0.f, 4.f), 1);
    auto& early = MakeGirl(Engine::Vec3(3.25f, 0.f, 2.f), 1);
    // At 0.6 s a chase takes six default frames. The early girl is given eight and arrives; the
    // late one gets two, a third of her way, before play ends.
    late.MovementController()->chaseDuration = early.MovementController()->chaseDuration = 0.6f;
    Tick(1);
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    early.MovementController()->SetChasing(guy);
    Tick(8);
    ASSERT_EQ(arrived.count, 1);
    EXPECT_EQ(throws.CurrentFlirtingGirls().size(), 1u);
    late.MovementController()->SetChasing(guy);
    Tick(2);
    // The end of play empties the list of flirting girls within this call, before another frame
    // runs.
    EventManager::Send(GameStates::GamePlayingEndEvent::Create());
    EXPECT_TRUE(throws.CurrentFlirtingGirls().empty());
    // The late girl had about 0.4 s left to run, so a chase that had merely been left going would
    // be finished well within this second.
    Tick(10);
    EXPECT_EQ(arrived.count, 1) << "the chase stopped with play";
    EXPECT_FALSE(late.MovementController()->IsChasing());
    EXPECT_FALSE(late.MovementController()->IsChasingDone());
    // An arrival heard after play ended is no target, and the next level starts with none.
    EventManager::Send(DesignElements::Events::GirlDoneChasingEvent::Create(&late, nullptr));
    EXPECT_TRUE(throws.CurrentFlirtingGirls().empty());
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    // The same arrival is sent twice, and the list may hold her only once. Otherwise one girl
    // could be picked as the target of two throws.
    EventManager::Send(DesignElements::Events::GirlDoneChasingEvent::Create(&late, nullptr));
    EventManager::Send(DesignElements::Events::GirlDoneChasingEvent::Create(&late, nullptr));
    EXPECT_EQ(throws.CurrentFlirtingGirls().size(), 1u) << "once on the list";
    // Play has not ended this time, so it is Initialize itself that has to drop the girls of the
    // level before.
    throws.Initialize(Levels::LevelData{});
    EXPECT_TRUE(throws.CurrentFlirtingGirls().empty());
}

TEST_F(GirlFixture, ADismissedGirlIsNeverSentAfterTheGuyAgain) {
    auto& guy = MakeGuy(1);
    // No physics world is installed in this test, so the collider serves only as an argument for
    // the OnTriggerEnter call made by hand below.
    auto& guyCollider = guy.GetSceneObject().AddComponent<Engine::SphereCollider>();
    auto& girl = MakeGirl(Engine::Vec3(3.25f, 0.f, 4.f), 1);
    Tick(1);
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    girl.HealthController()->ChangeHealth(-1); // a bag meant for someone else
    ASSERT_EQ(girl.HealthController()->CurrentHealth(), 0);
    // Play is announced again while she is already dismissed. That must not make her ready to
    // chase once more, or the trigger below would give her a slot.
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr)); // a resumed game
    girl.OnTriggerEnter(guyCollider);
    EXPECT_FALSE(girl.MovementController()->IsChasing());
    EXPECT_FALSE(followers->RightFollowers().AnyOccupied()) << "she holds no slot she could never leave";
}

// The guy's arms follow the girls beside him, whichever of his parts hears of a dismissal first.
class GuyArms : public GirlFixture, public ::testing::WithParamInterface<bool> {};

// The parameter chooses whether the animator controller or the followers controller hears the
// dismissal first. When the animator does, the followers controller has not yet had its turn to
// free the slot, and the arms must still come out right.
TEST_P(GuyArms, ShowWhoIsLeftAfterADismissalWhateverTheOrderOfListeners) {
    const bool animatorFirst = GetParam();
    auto& guy = MakeGuy(1);
    followers->leftFollowers.keys.push_back(&engine->CreateObject("Left", &guy.GetTransform()));
    // MakeGuy has already initialised the followers with the right slot alone, so this second call
    // takes in the left one.
    followers->Initialize();
    auto& model = engine->CreateObject("Model", &guy.GetTransform());
    auto& animator = model.AddComponent<Engine::Animator>();
    auto& arms = guy.GetSceneObject().AddComponent<Characters::Animations::GuyAnimatorController>();
    auto controller = std::make_shared<Engine::AnimatorController>();
    // The animator needs a parameter for each state the arms can set. Building both from AllStates
    // keeps the list complete if states are added, and with every parameter false at first, one
    // found true was set during the test.
    for (const auto& state : arms.AllStates()) {
        controller->parameters.push_back({state, Engine::AnimatorParameterType::Bool, false});
        Engine::AnimatorState s;
        s.name = s.parameter = state;
        controller->states.push_back(s);
    }
    animator.SetController(controller);
    arms.Initialize();
    // The last to subscribe hears first.
    Engine::Component& later = animatorFirst ? static_cast<Engine::Component&>(arms) : *followers;
    // Switching a component off and on again removes its subscriptions and adds them anew, which
    // makes it the last to subscribe, whatever the order of creation was.
    later.SetEnabled(false);
    later.SetEnabled(true);

    auto& right = MakeGirl(Engine::Vec3(3.f, 0.f, 4.f), 1);
    auto& left = MakeGirl(Engine::Vec3(-3.f, 0.f, 4.f), 1);
    Tick(1);
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    right.MovementController()->SetChasing(guy);
    left.MovementController()->SetChasing(guy);
    Tick(10);
    // Both girls have arrived after one second. This is asserted so that the later check for
    // closed arms starts from a state in which both were really open.
    ASSERT_TRUE(animator.GetBool("OpenBothArms"));
    right.HealthController()->ChangeHealth(-1);
    // No frame runs after the hit, so the arms must have been changed while the dismissal was
    // being sent. The girl on the right is gone, which leaves just the left arm open.
    EXPECT_TRUE(animator.GetBool("OpenLeftArm"));
    EXPECT_FALSE(animator.GetBool("OpenBothArms"));
}

// Bool() supplies false and true, so the test runs once for each order. The names replace the
// default numbering in the test report.
INSTANTIATE_TEST_SUITE_P(Order, GuyArms, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("AnimatorHearsFirst") : std::string("FollowersHearFirst");
});

// Play has stopped for the climb; whatever goes missing under her, the level still ends.
TEST_F(Elements, AClimbThatCannotGoOnEndsTheLevelWithAnError) {
    struct Case {
        const char* name;
        bool levelEnd;
        bool removedMidway;
    };
    const Case cases[] = {
        {"no level end", false, false},
        {"a level end without stairs", true, false},
        {"the level end goes away on her way to it", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture made anew for each case keeps an error logged in one from satisfying the check
        // in the next.
        Engine::LogCapture log;
        auto& ended =
            engine->CreateObject("Counter")
                .AddComponent<EventCounter<Characters::Events::CharacterCannotReachLevelEndTopEvent>>();
        Engine::SceneObject* end = nullptr;
        if (c.levelEnd) {
            end = &engine->CreateObject("LevelEnd");
            // No stairs controller is added, so in the second case she has a level end to head for
            // but nothing to climb there.
            end->AddComponent<DesignElements::LevelEnds::LevelEnd>();
            end->GetTransform().SetPosition(Engine::Vec3(0.f, 0.f, 10.f));
        }
        auto& climber =
            engine->CreateObject("Shopper").AddComponent<Characters::CharacterLevelEndMovementController>();
        climber.LevelEndTriggered(3, 3);
        // The level end is 10 units away, and after 0.3 s she should still be walking. Destroying
        // it now takes the goal away in the middle of her approach.
        Tick(3);
        if (c.removedMidway) {
            engine->Destroy(*end);
        }
        Tick(20);
        // Exactly one event is expected. A climb that gave up again in each of the remaining
        // frames would end the level many times over.
        EXPECT_EQ(ended.count, 1) << "the level ends where she stands";
        bool logged = false;
        for (const auto& entry : log.Entries()) {
            // Other messages may be logged as well; one entry that is both an error and mentions
            // the climb is enough.
            logged |=
                entry.level == Engine::LogLevel::Error && entry.message.find("climb") != std::string::npos;
        }
        EXPECT_TRUE(logged);
        // All cases share one engine, so the counter, the climber and a remaining level end are
        // cleared away, or they would take part in the next case. An end destroyed midway must not
        // be destroyed again.
        engine->Destroy(ended.GetSceneObject());
        engine->Destroy(climber.GetSceneObject());
        if (end && !c.removedMidway) {
            engine->Destroy(*end);
        }
        Tick(1);
    }
}

// Equal minimum and maximum periods leave no room for chance: the first suspicion is due after 1
// s, later ones after 5 s. Two bags are needed for one that starts by the clock.
class Suspicion : public Elements {
protected:
    Suspicion() {
        auto& shopper = MakeShopper();
        manager = &engine->CreateObject("SuspectManager").AddComponent<Managers::SuspectManager>();
        manager->dummyBagCountThreshold = 2;
        manager->minPeriod = manager->maxPeriod = 5.f;
        manager->inputReleaseToleranceDuration = 0.2f;
        manager->suspectDuration = 0.5f;
        Levels::LevelData level;
        level.suspectData.*LevelCreation::LevelRecordFields::minFirstSuspectPeriod = 1.f;
        level.suspectData.*LevelCreation::LevelRecordFields::maxFirstSuspectPeriod = 1.f;
        // The manager was created after MakeShopper, so the event is sent again for it. Initialize
        // follows with the level's periods, and play starts last, once the counter is there as
        // well.
        EventManager::Send(LevelCreation::Events::CharacterSpawnedEvent::Create(&shopper, nullptr));
        manager->Initialize(level);
        started = &engine->CreateObject("Counter")
                       .AddComponent<EventCounter<Managers::Events::SuspectStartedEvent>>();
        EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    }
    Managers::SuspectManager* manager = nullptr;
    EventCounter<Managers::Events::SuspectStartedEvent>* started = nullptr;
};

TEST_F(Suspicion, TheFirstOneWaitsForAPeriodEndWithEnoughBags) {
    spawner->SpawnInitialBags(1);
    // Periods end at 1 s and 2 s, both with one bag against a threshold of two. Such a period must
    // start over instead of using up the first suspicion.
    Tick(25); // two and a half periods with one bag too few
    EXPECT_EQ(started->count, 0);
    EXPECT_FALSE(manager->FirstSuspectHappened());
    spawner->SpawnInitialBags(1);
    // The third period ends at 3 s and the ticks run on to 3.7 s. The next suspicion would be due
    // 5 s after that, so one is all that can be counted. Two bags against a threshold of two also
    // shows that reaching it is enough.
    Tick(12); // the running period ends with two bags
    EXPECT_EQ(started->count, 1);
}

TEST_F(Suspicion, ATrashHitStartsOneAtOnceBeforeTheFirstAndNoneDuringOne) {
    // At 0.2 s the first period of 1 s is far from over and she carries no bags, so a suspicion
    // counted next can come only from the bin.
    Tick(2);
    EventManager::Send(DesignElements::Events::TrashTriggeredEvent::Create(nullptr));
    Tick(1);
    EXPECT_EQ(started->count, 1) << "regardless of the bag threshold";
    EXPECT_TRUE(manager->IsSuspecting());
    // The second hit comes within the suspicion started by the first, whose suspectDuration alone
    // is 0.5 s. It must not start another.
    EventManager::Send(DesignElements::Events::TrashTriggeredEvent::Create(nullptr));
    Tick(1);
    EXPECT_EQ(started->count, 1);
}

// When the finger goes up and down around one suspicion (frames of 0.1 s counted from the bin hit
// that starts it; -1 is before it, Never is not at all), and whether the guy's look catches her.
struct CatchCase {
    const char* name;
    int releaseFrame;
    int pressFrame;
    int bags;
    bool caught;
};

// GoogleTest finds this overload through the namespace of CatchCase and uses it in failure
// messages. Without it the struct would be printed as raw bytes.
void PrintTo(const CatchCase& c, std::ostream* os) {
    *os << c.name;
}

// The frame loop ends at 24, so a release or press set to this number does not take place.
constexpr int Never = 1000;

class CatchRules : public Elements, public ::testing::WithParamInterface<CatchCase> {
protected:
    CatchRules() {
        suspects = &engine->CreateObject("SuspectManager").AddComponent<Managers::SuspectManager>();
        suspects->inputReleaseToleranceDuration = 0.5f;
        suspects->suspectDuration = 1.f;
        suspects->minPeriod = suspects->maxPeriod = 5.f;
        engine->CreateObject("DisguiseManager").AddComponent<Managers::DisguiseManager>();
        // Both managers exist before MakeShopper sends the spawned event, so here it need not be
        // repeated.
        auto& shopper = MakeShopper();
        input = &shopper.GetSceneObject().AddComponent<Characters::Inputs::CharacterInputHandler>();
        input->Awake();
        shopper.GetSceneObject().AddComponent<Characters::CharacterStateController>();
        // MakeShopper woke her before the input handler and the state controller were added.
        // Waking her again happens with both in place.
        shopper.Awake();
        Levels::LevelData level;
        // A first period of a full minute keeps the clock from starting a suspicion during the 2.6
        // s of the test, so the bin hit at frame 0 is what starts it.
        level.suspectData.*LevelCreation::LevelRecordFields::minFirstSuspectPeriod = 60.f;
        level.suspectData.*LevelCreation::LevelRecordFields::maxFirstSuspectPeriod = 60.f;
        suspects->Initialize(level);
        caught = &engine->CreateObject("Caught")
                      .AddComponent<EventCounter<Managers::Events::SuspectFinishedSuccessfullyEvent>>();
        missed = &engine->CreateObject("Missed")
                      .AddComponent<EventCounter<Managers::Events::SuspectFinishedUnsuccesfullyEvent>>();
        EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    }
    Managers::SuspectManager* suspects = nullptr;
    Characters::Inputs::CharacterInputHandler* input = nullptr;
    EventCounter<Managers::Events::SuspectFinishedSuccessfullyEvent>* caught = nullptr;
    EventCounter<Managers::Events::SuspectFinishedUnsuccesfullyEvent>* missed = nullptr;
};

TEST_P(CatchRules, TheLookCatchesHerUnlessSheIsHiddenAndLetGo) {
    const CatchCase c = GetParam();
    spawner->SpawnInitialBags(c.bags);
    input->OnDown(); // walking when the bin is hit
    // The finger's moves are applied before the tick of their frame. A release at -1 therefore
    // gets one whole frame to take effect before the bin is hit.
    for (int frame = -1; frame < 25; ++frame) {
        if (frame == c.releaseFrame) {
            input->OnUp();
        }
        if (frame == c.pressFrame) {
            input->OnDown();
        }
        if (frame == 0) {
            EventManager::Send(DesignElements::Events::TrashTriggeredEvent::Create(nullptr));
        }
        Tick(1);
    }
    // A suspicion ends in exactly one of two ways, so both counters are checked: one must stand at
    // 1 and the other at 0.
    EXPECT_EQ(caught->count, c.caught ? 1 : 0);
    EXPECT_EQ(missed->count, c.caught ? 0 : 1);
    // Letting go uses up one bag if she has any: 2 become 1, also in the case where she lets go
    // too late and is caught. Without a release, or with no bags at all, the number stays as it
    // was.
    EXPECT_EQ(stack->CurrentDummyBagCount(), c.bags > 0 && c.releaseFrame != Never ? c.bags - 1 : c.bags)
        << "a release with a bag spends it, caught or not";
}

// Measured against a grace time of five frames, a release at 3 is in time and one at 8 too late. A
// press at 10 falls within the look, so it gives her away although she was hidden when it began.
INSTANTIATE_TEST_SUITE_P(Table, CatchRules,
                         ::testing::Values(CatchCase{"HiddenBeforeHeTurns", -1, Never, 2, false},
                                           CatchCase{"ReleasedDuringTheGraceTime", 3, Never, 2, false},
                                           CatchCase{"ReleasedAfterTheGraceTime", 8, Never, 2, true},
                                           CatchCase{"PressedWhileHidden", -1, 10, 2, true},
                                           CatchCase{"PressingThroughout", Never, Never, 2, true},
                                           CatchCase{"ReleasedWithNoBagToHideBehind", -1, Never, 0, true}),
                         [](const ::testing::TestParamInfo<CatchCase>& info) {
                             // GoogleTest wants these names unique and made of letters, digits and
                             // underscores, which limits what a case in the table may be called.
                             return std::string(info.param.name);
                         });

TEST_F(Elements, StepGirlsStandAlternatelyFurtherLeftAndTheColumnGrows) {
    namespace Ends = DesignElements::LevelEnds;
    std::vector<float> xs;
    std::vector<float> columns;
    for (int n = 1; n <= 4; ++n) {
        auto& step = engine->CreateObject("Step");
        auto& filler = engine->CreateObject("Filler", &step.GetTransform());
        auto& girlObject = engine->CreateObject("StepGirl", &step.GetTransform());
        // The girl starts at x = 0.5 on each new step, and her shift is counted from there. Odd
        // steps move her 1.6 to the left and even ones 2.2, so step 1 gives -1.1 and step 2 gives
        // -1.7.
        girlObject.GetTransform().SetLocalPosition(Engine::Vec3(0.5f, 0.375f, 0.f));
        auto& girl = girlObject.AddComponent<Ends::StepGirl>();
        girl.Awake();
        step.AddComponent<Ends::StepGirlController>().Awake();
        auto& element = step.AddComponent<Ends::Step>();
        element.fillerParentTranform = &filler;
        element.Awake();
        element.Initialize(Ends::StepInitializer::Create(n, Engine::Vec3(0.f), nullptr));
        xs.push_back(girlObject.GetTransform().LocalPosition().x);
        // The filler under step n is n - 1 high: nothing under the first step, 3 under the fourth.
        columns.push_back(filler.GetTransform().LocalScale().y);
    }
    EXPECT_EQ(xs, (std::vector<float>{0.5f - 1.6f, 0.5f - 2.2f, 0.5f - 1.6f, 0.5f - 2.2f}));
    EXPECT_EQ(columns, (std::vector<float>{0.f, 1.f, 2.f, 3.f}));
}

// Every count a level may hold builds that many stairs without a word: none for 0 or less, and more
// than there are step materials, which the stairs take in turn.
TEST_F(Elements, AnyStepCountALevelMayHoldIsBuiltWithoutAWarning) {
    namespace Ends = DesignElements::LevelEnds;
    Engine::Template stepTemplate{"gameplay/Step", [](Engine::SceneObject& root) {
                                      root.AddComponent<Ends::Step>();
                                      return true;
                                  }};
    // The materials need no contents here, since the check below compares their addresses.
    Engine::Material first, second;
    auto& end = engine->CreateObject("LevelEnd");
    auto& steps = end.AddComponent<Ends::StepsController>();
    steps.stepTemplate = &stepTemplate;
    steps.materials = {&first, &second};
    auto* levels = Brindle::GetSystem<Levels::LevelSystem>();
    ASSERT_NE(levels, nullptr);
    // The counts cover none at all, fewer and more steps than the two materials, and odd and even
    // numbers, which end on different materials.
    for (int n : {-3, 0, 1, 10, 11, 100}) {
        SCOPED_TRACE("step count " + std::to_string(n));
        Levels::LevelData level;
        level.levelEndData.*LevelCreation::LevelRecordFields::stepCount = n;
        Levels::AllLevels catalogue;
        catalogue.Levels = {&level, &level};
        // The level system now points at locals of this loop. The pointer is cleared at the end of
        // the pass, before they are gone.
        levels->allLeves = &catalogue;
        levels->SetCurrentLevelNumber(1);
        levels->SetLevel();
        // Capturing starts after the level is set, so just the building of the stairs is held to
        // the rule of no warnings.
        Engine::LogCapture log;
        steps.Initialize(end.GetTransform(), Engine::Vec3(0.f, 0.5f, 1.f));
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
        ASSERT_EQ(steps.TotalStepCount(), std::max(n, 0));
        if (n > 0) {
            // Steps take the two materials in turn from the first one on, and the top platform
            // matches the last step: 11 steps end on the first material, 100 on the second. With
            // no steps there is no top to ask about.
            EXPECT_EQ(steps.GetTopPlatformMaterial(), n % 2 == 1 ? &first : &second);
        }
        // The same controller is used for all counts, so the stairs are cleared before the next
        // number is built.
        steps.DeInitialize();
        levels->allLeves = nullptr;
    }
}

// A step girl is a pooled object: the bag she showed on one level must open again over its time on
// the next, not pop open at once.
TEST_F(Elements, AStepGirlsBagOpensOverItsTimeOnEveryLevelSheIsUsed) {
    namespace Ends = DesignElements::LevelEnds;
    namespace Disguise = DesignElements::DisguiseBags;
    auto& object = engine->CreateObject("StepGirl");
    auto& bagObject = engine->CreateObject("Bag", &object.GetTransform());
    // The bag's mesh has a single blend shape, so index 0 below is its opening, from 0 for closed
    // to 100 for open.
    engine->CreateObject("Mesh", &bagObject.GetTransform())
        .AddComponent<Engine::BlendShapes>(std::vector<std::string>{"Open"});
    auto& bag = bagObject.AddComponent<Disguise::DisguiseBag>();
    auto& animator = object.AddComponent<Ends::StepGirlAnimatorController>();
    object.AddComponent<Ends::StepGirlMovementController>();
    auto& girl = object.AddComponent<Ends::StepGirl>();
    bag.Awake();
    animator.Awake();
    girl.Awake();

    const float dt = 0.05f;
    // The same objects go through all three passes. Whatever DeInitialize or Initialize fails to
    // put back shows up from the second pass on.
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        girl.Initialize(Ends::StepGirlInitializer::Create(Engine::Vec3(0.f)));
        ASSERT_FALSE(bagObject.ActiveSelf()) << "no bag before she is handed one";
        animator.StairBagDropped();
        // A negative value stands for not seen yet. It cannot be mistaken for a weight, because a
        // closed bag has weight 0.
        float firstSeen = -1.f;
        float sinceDrop = 0.f;
        // After sixteen frames the sum is about 0.8, still below the limit, so a seventeenth runs.
        // The extra half frame keeps rounding in the sum from changing that number.
        while (sinceDrop < 0.8f + dt / 2) {
            Tick(1, dt);
            sinceDrop += dt;
            if (firstSeen < 0.f && bagObject.ActiveSelf()) {
                firstSeen = bag.GetBlendShapeWeight(0);
                EXPECT_GE(sinceDrop, Ends::StepGirlAnimatorController::ReceiveDelay - 1e-4f) << "shown too early";
            }
        }
        ASSERT_GE(firstSeen, 0.f) << "the bag was never shown";
        // When first seen, the bag may have been opening for two frames at most. A bag that kept
        // its weight from the level before would show up at 100 here.
        EXPECT_LE(firstSeen, 100.f * 2 * dt / Ends::StepGirlAnimatorController::OpenDuration)
            << "it opens over its time from closed";
        Tick(1, dt);
        EXPECT_FLOAT_EQ(bag.GetBlendShapeWeight(0), 100.f) << "fully open 0.8 s after the drop";
        girl.DeInitialize();
        EXPECT_FALSE(bagObject.ActiveSelf());
    }
}

TEST_F(GirlFixture, AGirlStillRunningToHerSlotCountsAsWithTheGuy) {
    auto& guy = MakeGuy(2);
    auto& girl = MakeGirl(Engine::Vec3(3.25f, 0.f, 4.f), 1);
    girl.MovementController()->SetChasing(guy);
    // No frame runs in this test, so she cannot have moved. The occupied slot must come from the
    // start of the chase and not from arriving.
    EXPECT_FALSE(girl.MovementController()->IsChasingDone());
    EXPECT_TRUE(followers->RightFollowers().AnyOccupied()) << "the slot is taken when the chase starts";
}

// Her disguise bag's blend weight, frame by frame, as she holds on and lets go.
TEST_F(Elements, TheDisguiseBagFoldsBackFromWhereverItIsWhenClosed) {
    namespace Disguise = DesignElements::DisguiseBags;
    auto& object = engine->CreateObject("DisguiseBag");
    engine->CreateObject("Mesh", &object.GetTransform())
        .AddComponent<Engine::BlendShapes>(std::vector<std::string>{"Open"});
    auto& bag = object.AddComponent<Disguise::DisguiseBag>();
    bag.Awake();
    bag.Initialize();
    ASSERT_FLOAT_EQ(bag.GetBlendShapeWeight(0), 0.f);

    // A frame of 1/16 s is a quarter of the 0.25 s duration, so each covers a quarter of the way
    // from where the bag was when the call came. Closing from 50 takes off 12.5 per frame: 37.5,
    // 25, 12.5. Opening again from 12.5 has 87.5 to go, which is 21.875 per frame: 34.375, 56.25,
    // 78.125, 100.
    struct Step {
        const char* action; // "open", "close" or "" (just a frame)
        float weight;       // after the frame
    };
    // Open over 0.25 s in frames of 1/16 s, closed halfway, opened again at a quarter, closed fully.
    const Step steps[] = {{"open", 25.f},    {"", 50.f},   {"close", 37.5f}, {"", 25.f},  {"", 12.5f},
                          {"open", 34.375f}, {"", 56.25f}, {"", 78.125f},    {"", 100.f}, {"", 100.f},
                          {"close", 75.f},   {"", 50.f},   {"", 25.f}};
    int frame = 0;
    for (const Step& step : steps) {
        // The action is a plain character pointer, and comparing two of those would compare
        // addresses. Making a string of it compares the text.
        if (std::string(step.action) == "open") {
            bag.Open(0.25f);
        } else if (std::string(step.action) == "close") {
            bag.Close(0.25f);
        }
        Tick(1, 0.0625f);
        EXPECT_NEAR(bag.GetBlendShapeWeight(0), step.weight, 0.01f) << "after frame " << frame;
        // A closed bag is hidden by a scale of zero, so the scale has to stay above that for as
        // long as the bag is still folding.
        EXPECT_NE(bag.GetTransform().LocalScale().x, 0.f) << "hidden before closing ended, frame " << frame;
        ++frame;
    }
    // The fourth frame of the last closing stands outside the loop, because here the scale does
    // have to become zero, which the loop forbids.
    Tick(1, 0.0625f);
    EXPECT_FLOAT_EQ(bag.GetBlendShapeWeight(0), 0.f);
    EXPECT_FALSE(bag.IsClosing());
    EXPECT_EQ(bag.GetTransform().LocalScale(), Engine::Vec3(0.f)) << "closed, the bag is hidden";
}

} // namespace
