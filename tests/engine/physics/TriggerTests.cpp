#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <functional>

namespace PhysicsTests {
namespace {

using Journal = std::vector<std::string>;

class TriggerTest : public PhysicsFixture {
protected:
    // A static trigger zone at the origin and a kinematic sphere waiting off to the side.
    TriggerTest() : zone(Object("Zone", {0, 5, 0})), mover(Object("Mover", {10, 5, 0})) {
        zoneCollider = &Box(zone, Vec3(2.f), true);
        Probe(zone);
        moverCollider = &Sphere(mover, 0.5f);
        moverBody = &Body(mover, true);
        Probe(mover);
    }
    void MoveTo(const Vec3& p) { mover.GetTransform().SetPosition(p); }

    SceneObject& zone;
    SceneObject& mover;
    BoxCollider* zoneCollider = nullptr;
    SphereCollider* moverCollider = nullptr;
    Rigidbody* moverBody = nullptr;
};

TEST_F(TriggerTest, EntryIsReportedOnceToBothObjectsAndAgainAfterLeaving) {
    Steps(2);
    EXPECT_TRUE(journal.empty());

    MoveTo({0.5f, 5, 0}); // a plain transform change, no rigid-body move
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Zone <- Mover", "Mover <- Zone"}));

    MoveTo({-0.5f, 5, 0}); // still inside
    Steps(5);
    EXPECT_EQ(journal.size(), 2u);

    MoveTo({10, 5, 0});
    Steps(1);
    MoveTo({0, 5, 0});
    Steps(1);
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(world.TriggerPairCount(), 1);
}

TEST_F(TriggerTest, RigidBodyMoveEntersAtTheStepThatAppliesIt) {
    moverBody->MovePosition({0, 5, 0});
    EXPECT_EQ(mover.GetTransform().Position(), Vec3(10, 5, 0));
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Zone <- Mover", "Mover <- Zone"}));
}

TEST_F(TriggerTest, DisabledColliderOrInactiveObjectIsNotReported) {
    moverCollider->SetEnabled(false);
    MoveTo({0, 5, 0});
    Steps(2);
    EXPECT_TRUE(journal.empty());

    // Switched on while inside: that is an entry.
    moverCollider->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(journal.size(), 2u);

    journal.clear();
    zone.SetActive(false);
    Steps(1);
    zone.SetActive(true);
    Steps(1);
    EXPECT_EQ(journal.size(), 2u) << "reactivation while overlapping is a new entry";

    journal.clear();
    zone.SetActive(false);
    MoveTo({10, 5, 0});
    Steps(1);
    MoveTo({0, 5, 0});
    Steps(2);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TriggerTest, DisabledComponentsAreSkippedAndTheBodyObjectHearsToo) {
    // A second probe that is switched off, and the sphere moved onto a child of the body.
    auto& quiet = mover.AddComponent<TriggerProbe>(journal);
    quiet.SetEnabled(false);
    moverCollider->SetEnabled(false);
    SceneObject& hand = Object("Hand", {10, 5, 0}, &mover.GetTransform());
    Sphere(hand, 0.5f);
    Probe(hand);

    MoveTo({0, 5, 0});
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Zone <- Hand", "Hand <- Zone", "Mover <- Zone"}));
}

TEST_F(TriggerTest, DestroyedOrDisabledPartnerIsDroppedCleanly) {
    // The zone's handler destroys the mover at once: the mover must not hear of an entry.
    struct Destroyer : Component {
        void OnTriggerEnter(Collider& other) override { GetEngine().DestroyImmediate(other.GetSceneObject()); }
    };
    zone.AddComponent<Destroyer>();
    MoveTo({0, 5, 0});
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Zone <- Mover"}));
    Steps(2);
    EXPECT_EQ(world.TriggerPairCount(), 0);
    EXPECT_EQ(world.ColliderCount(), 1);
}

TEST_F(TriggerTest, HandlerThatDisablesItsOwnColliderReactsOncePerPlacement) {
    struct OneShot : Component {
        int* count;
        explicit OneShot(int* c) : count(c) {}
        void OnTriggerEnter(Collider&) override {
            ++*count;
            GetComponent<Collider>()->SetEnabled(false);
        }
    };
    int count = 0;
    zone.AddComponent<OneShot>(&count);
    for (int pass = 0; pass < 3; ++pass) {
        MoveTo({0, 5, 0});
        Steps(1);
        MoveTo({10, 5, 0});
        Steps(1);
    }
    EXPECT_EQ(count, 1);
}

struct PairCase {
    const char* name;
    bool firstTrigger;
    bool firstBody;
    bool secondTrigger;
    bool secondBody;
    bool bodyOnParent; // the second object's body sits on a parent instead
    bool reported;
};

class TriggerPairRules : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairRules, NeedsATriggerAndARigidBody) {
    const PairCase& c = GetParam();
    SceneObject& a = Object("A", {0, 3, 0});
    Box(a, Vec3(1.f), c.firstTrigger);
    if (c.firstBody) {
        Body(a, true);
    }
    SceneObject& root = Object("Root", {0, 3, 0});
    SceneObject& b = Object("B", {0.3f, 3, 0}, &root.GetTransform());
    Sphere(b, 0.5f, c.secondTrigger);
    if (c.secondBody) {
        Body(c.bodyOnParent ? root : b, true);
    }
    Probe(a);
    Steps(1);
    EXPECT_EQ(!journal.empty(), c.reported) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerPairRules,
    ::testing::Values(PairCase{"static trigger, static solid", true, false, false, false, false, false},
                      PairCase{"static trigger, kinematic solid", true, false, false, true, false, true},
                      PairCase{"static trigger, body on the parent", true, false, false, true, true, true},
                      PairCase{"trigger with body, static solid", true, true, false, false, false, true},
                      PairCase{"two triggers, one body", true, false, true, true, false, true},
                      PairCase{"two solids with bodies", false, true, false, true, false, false}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(PhysicsFixture, CollidersOfOneBodyNeverPairAndNoDetectionMeansNoTriggers) {
    SceneObject& a = Object("A", {0, 3, 0});
    Rigidbody& body = Body(a, true);
    Box(a, Vec3(1.f), true);
    SceneObject& child = Object("Child", {0, 3, 0}, &a.GetTransform());
    Sphere(child, 0.5f);
    Probe(a);
    Steps(2);
    EXPECT_TRUE(journal.empty());

    SceneObject& zone = Object("Zone", {5, 3, 0});
    Box(zone, Vec3(1.f), true);
    body.detectCollisions = false;
    a.GetTransform().SetPosition({5, 3, 0});
    Steps(2);
    EXPECT_TRUE(journal.empty());
    body.detectCollisions = true;
    Steps(1);
    EXPECT_FALSE(journal.empty());
}

TEST(PhysicsWorldLifetime, CollidersLetGoOfAWorldThatGoesFirst) {
    ::Engine::Engine engine;
    SceneObject& o = engine.CreateObject("O");
    SphereCollider& collider = o.AddComponent<SphereCollider>();
    {
        PhysicsWorld world;
        world.Install(engine);
        EXPECT_EQ(world.ColliderCount(), 1);
        engine.RemoveModule(world);
    }
    EXPECT_EQ(collider.World(), nullptr);
    collider.SetEnabled(false); // must not touch the dead world
}


// Trigger zones piled at one spot, as level records place them: every pair is an entry once, the
// pile keeps touching while nothing in it moves, and one zone that leaves and comes back enters
// again with each of the others, whatever the others did meanwhile.
TEST_F(PhysicsFixture, APileOfStillTriggersReportsEachPairOnceAndAgainWhenOneReturns) {
    constexpr int count = 12;
    std::vector<SceneObject*> pile;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = Object("Zone" + std::to_string(i), {0, 5, 0});
        Box(o, Vec3(1.f), true);
        Body(o, true);
        Probe(o);
        pile.push_back(&o);
    }
    Steps(1);
    const int pairs = count * (count - 1) / 2;
    EXPECT_EQ(static_cast<int>(journal.size()), 2 * pairs);
    EXPECT_EQ(world.TriggerPairCount(), pairs);
    journal.clear();
    Steps(5);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.TriggerPairCount(), pairs);

    pile[3]->GetTransform().SetPosition({20, 5, 0});
    Steps(2);
    EXPECT_EQ(world.TriggerPairCount(), pairs - (count - 1));
    pile[3]->GetTransform().SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(static_cast<int>(journal.size()), 2 * (count - 1));
    for (const std::string& line : journal) {
        EXPECT_NE(line.find("Zone3"), std::string::npos) << line;
    }
    EXPECT_EQ(world.TriggerPairCount(), pairs);

    // A zone switched off while the pile stands still drops its pairs and enters again when back.
    journal.clear();
    pile[5]->SetActive(false);
    Steps(1);
    EXPECT_EQ(world.TriggerPairCount(), pairs - (count - 1));
    pile[5]->SetActive(true);
    Steps(1);
    EXPECT_EQ(static_cast<int>(journal.size()), 2 * (count - 1));
}

// The sweep that skips pairs of still boxes finds every other pair the full sweep finds.
TEST(BroadPhaseSweep, PairsWithAMovingBoxAreThoseOfTheFullSweep) {
    std::vector<Aabb> boxes;
    std::vector<uint8_t> moving;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 300; ++i) {
        // Half of them in one pile, the rest spread along z.
        Vec3 c = i % 2 ? Vec3(next(), 0.f, next()) : Vec3(next() * 4.f, next(), next() * 60.f);
        Vec3 h = Vec3(0.2f + next(), 0.5f, 0.2f + next());
        boxes.push_back({c - h, c + h});
        moving.push_back(next() < 0.2f ? 1 : 0);
    }
    BroadPhase full;
    BroadPhase partial;
    std::vector<std::pair<int, int>> all, some;
    full.FindPairs(boxes, all);
    partial.FindPairsWithMoving(boxes, moving, some);
    std::erase_if(all, [&](auto p) { return !moving[static_cast<size_t>(p.first)] && !moving[static_cast<size_t>(p.second)]; });
    std::sort(all.begin(), all.end());
    std::sort(some.begin(), some.end());
    EXPECT_FALSE(all.empty());
    EXPECT_EQ(some, all);
}

// One broad phase kept over many steps (it mends its last order) finds what a new one finds, while
// the boxes drift a little, jump far, or come and go.
TEST(BroadPhaseSweep, AKeptSweepFindsWhatAFreshOneFinds) {
    std::vector<Aabb> boxes;
    uint32_t seed = 777;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto place = [&](Aabb& b, float spread) {
        Vec3 c = Vec3(next() * 4.f, next(), next() * spread);
        Vec3 h = Vec3(0.2f + next(), 0.5f, 0.2f + next());
        b = {c - h, c + h};
    };
    boxes.resize(200);
    for (Aabb& b : boxes) {
        place(b, 60.f);
    }
    BroadPhase kept;
    std::vector<std::pair<int, int>> found, expected;
    for (int step = 0; step < 40; ++step) {
        for (Aabb& b : boxes) {
            const Vec3 drift = Vec3(0.f, 0.f, (next() - 0.5f) * 0.3f);
            b = {b.min + drift, b.max + drift};
        }
        if (step % 7 == 3) {
            for (int k = 0; k < 30; ++k) {
                place(boxes[static_cast<size_t>(next() * 199.f)], 60.f); // far jumps
            }
        }
        if (step % 11 == 5) {
            boxes.resize(boxes.size() - 5);
        }
        kept.FindPairs(boxes, found);
        BroadPhase fresh;
        fresh.FindPairs(boxes, expected);
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(found, expected) << "step " << step;
    }
}

// A collider's kept shape follows everything it is made of: its own settings, its transform and
// its ancestors' transforms.
TEST_F(PhysicsFixture, KeptShapesFollowEveryChangeOfWhatMakesThem) {
    SceneObject& parent = Object("Parent", {0, 0, 0});
    SceneObject& child = Object("Child", {1, 0, 0}, &parent.GetTransform());
    BoxCollider& box = Box(child, {1, 1, 1});
    SceneObject& ballObject = Object("Ball", {0, 0, 5});
    SphereCollider& ball = Sphere(ballObject, 0.5f);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"parent moves", [&] { parent.GetTransform().SetPosition({2, 0, 0}); }},
        {"parent turns", [&] { parent.GetTransform().SetEulerAngles({0, 90, 0}); }},
        {"parent scales", [&] { parent.GetTransform().SetLocalScale({2, 1, 1}); }},
        {"size changes", [&] { box.size = {3, 1, 1}; }},
        {"center changes", [&] { box.center = {0, 1, 0}; }},
        {"child moves", [&] { child.GetTransform().SetLocalPosition({0, 0, 1}); }},
        {"child leaves its parent", [&] { child.GetTransform().SetParent(nullptr, false); }},
        {"radius changes", [&] { ball.radius = 2.f; }},
    };
    for (const auto& [what, change] : changes) {
        (void)box.CurrentShape();
        (void)ball.CurrentShape();
        change();
        for (const Collider* c : {static_cast<const Collider*>(&box), static_cast<const Collider*>(&ball)}) {
            const WorldShape kept = c->CurrentShape();
            const WorldShape fresh = c->ComputeWorldShape();
            EXPECT_TRUE(kept.type == fresh.type && kept.center == fresh.center && kept.rotation == fresh.rotation &&
                        kept.halfExtents == fresh.halfExtents && kept.radius == fresh.radius)
                << what;
            const Aabb bounds = BoundsOf(fresh);
            EXPECT_EQ(c->CurrentBounds().min, bounds.min) << what;
            EXPECT_EQ(c->CurrentBounds().max, bounds.max) << what;
        }
    }
}

} // namespace
} // namespace PhysicsTests
