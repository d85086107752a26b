/*
 * Checks which trigger entries a PhysicsWorld reports, and that its shortcuts give the same
 * answers as the plain way. The scene tests place objects, advance the engine by fixed steps, and
 * read the journal written by the probes and the world's count of touching pairs. The BroadPhase
 * tests need no engine and compare kept or partial sweeps with full ones over generated boxes. The
 * collider tests compare kept shapes and bounds with freshly computed ones. The last test joins
 * these by checking a moving scene at every step against a test of all pairs.
 */
#include "engine/physics/BroadPhase.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <algorithm>
#include <functional>
#include <set>

namespace PhysicsTests {
namespace {

using Journal = std::vector<std::string>;

// The base class is built first, so the engine and the installed world exist before Object() fills
// the two references. The zone has no rigid body; the mover's kinematic one makes the pair
// reportable. Both objects carry a probe, so one entry writes two lines.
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

    // A step is needed while the mover is outside, so that the world sees the pair apart before it
    // returns. The return adds two lines to the two already there. The touching pair counts once,
    // not once per object.
    MoveTo({10, 5, 0});
    Steps(1);
    MoveTo({0, 5, 0});
    Steps(1);
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(world.TriggerPairCount(), 1);
}

TEST_F(TriggerTest, RigidBodyMoveEntersAtTheStepThatAppliesIt) {
    // MovePosition leaves the transform at x = 10 until the step applies the move, and the entry
    // comes in that same step, not one later.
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

    // With the journal cleared, the 2 below can only come from the steps that follow: the one with
    // the zone inactive drops the pair silently, the next one enters it anew.
    journal.clear();
    zone.SetActive(false);
    Steps(1);
    zone.SetActive(true);
    Steps(1);
    EXPECT_EQ(journal.size(), 2u) << "reactivation while overlapping is a new entry";

    // The mover leaves and returns while the zone is inactive, so being inside again is no entry
    // as long as the zone stays off.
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
    // If disabled components were called, this probe would add a second "Mover <- Zone" line.
    quiet.SetEnabled(false);
    moverCollider->SetEnabled(false);
    // The hand has no rigid body of its own and belongs to the one on its parent. It sits at the
    // mover's position, so MoveTo carries it into the zone. The entry goes to the object with the
    // collider and also to the one with the body, which gives three lines instead of two.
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
        // The zone's probe was added before this component and writes its line before the mover is
        // destroyed. The mover's side of the entry is then still open and has to be dropped.
        void OnTriggerEnter(Collider& other) override {
            GetEngine().DestroyImmediate(other.GetSceneObject());
        }
    };
    zone.AddComponent<Destroyer>();
    MoveTo({0, 5, 0});
    Steps(1);
    // From here on mover refers to a destroyed object, so the checks use only the journal and the
    // world. The one collider left is the zone's.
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
            // This switches the collider off in the middle of the reporting. Nothing switches it
            // on again, so the second and third passes find nothing to enter and the count stays
            // at 1.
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

// The expected result is true when at least one side is a trigger and at least one side belongs to
// a rigid body, be it on the object or on its parent.
struct PairCase {
    const char* name;
    bool firstTrigger;
    bool firstBody;
    bool secondTrigger;
    bool secondBody;
    bool bodyOnParent; // the second object's body sits on a parent instead
    bool reported;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TriggerPairRules : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairRules, NeedsATriggerAndARigidBody) {
    const PairCase& c = GetParam();
    // The shapes overlap in every case, with centers 0.3 apart, so the flags alone decide the
    // result. Root is created even when it gets no body, which keeps the hierarchy the same for
    // all cases.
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
    // One listener is enough, because a reported pair is told to both objects.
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
    // The child has no body, so its sphere belongs to the body on A. The trigger box and the
    // sphere share one spot, yet a body must not trigger on its own parts.
    SceneObject& child = Object("Child", {0, 3, 0}, &a.GetTransform());
    Sphere(child, 0.5f);
    Probe(a);
    Steps(2);
    EXPECT_TRUE(journal.empty());

    SceneObject& zone = Object("Zone", {5, 3, 0});
    Box(zone, Vec3(1.f), true);
    // Detection goes off before the move, so the body stands in the zone for two steps without an
    // entry. Turning it on again is an entry although nothing moves. The last check asks only for
    // some line, because both the box and the child's sphere are inside.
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
        // The collider is older than the world here, so Install has to pick up the colliders the
        // engine already holds.
        world.Install(engine);
        EXPECT_EQ(world.ColliderCount(), 1);
        // The module is removed before the world's scope ends, while the collider lives on in the
        // outer engine. Its pointer to the world has to be cleared by then.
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
        // Each zone gets its own trigger and its own body, so any two of them form a reportable
        // pair.
        Box(o, Vec3(1.f), true);
        Body(o, true);
        Probe(o);
        pile.push_back(&o);
    }
    Steps(1);
    // Twelve zones give 12 * 11 / 2 = 66 pairs and 132 journal lines.
    const int pairs = count * (count - 1) / 2;
    EXPECT_EQ(static_cast<int>(journal.size()), 2 * pairs);
    EXPECT_EQ(world.TriggerPairCount(), pairs);
    journal.clear();
    Steps(5);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.TriggerPairCount(), pairs);

    // One zone leaving ends its 11 pairs and leaves 55. Its return writes 22 lines; the pairs
    // among the other eleven must not be entered again.
    pile[3]->GetTransform().SetPosition({20, 5, 0});
    Steps(2);
    EXPECT_EQ(world.TriggerPairCount(), pairs - (count - 1));
    pile[3]->GetTransform().SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(static_cast<int>(journal.size()), 2 * (count - 1));
    for (const std::string& line : journal) {
        // The search is exact only while no name such as Zone30 exists; with 12 zones the numbers
        // end at 11.
        EXPECT_NE(line.find("Zone3"), std::string::npos) << line;
    }
    EXPECT_EQ(world.TriggerPairCount(), pairs);

    // A zone switched off while the pile stands still drops its pairs and enters again when back.
    journal.clear();
    // This time pairs end without any box moving, so a pile that stands still cannot simply keep
    // its old result: 66 - 11 = 55, then 22 new lines.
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
    // Gives repeatable numbers in [0, 1). The seed wraps at 32 bits, and its upper 24 bits fit a
    // float exactly, so the largest result is (2^24 - 1) / 2^24, just below 1.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 300; ++i) {
        // Half of them in one pile, the rest spread along z.
        Vec3 c = i % 2 ? Vec3(next(), 0.f, next()) : Vec3(next() * 4.f, next(), next() * 60.f);
        // Half sizes run from 0.2 to 1.2 in x and z. About one box in five is then flagged as
        // moving.
        Vec3 h = Vec3(0.2f + next(), 0.5f, 0.2f + next());
        boxes.push_back({c - h, c + h});
        moving.push_back(next() < 0.2f ? 1 : 0);
    }
    BroadPhase full;
    BroadPhase partial;
    std::vector<std::pair<int, int>> all, some;
    full.FindPairs(boxes, all);
    partial.FindPairsWithMoving(boxes, moving, some);
    // Dropping the pairs of two still boxes leaves what the partial sweep has to report.
    std::erase_if(all, [&](auto p) {
        return !moving[static_cast<size_t>(p.first)] && !moving[static_cast<size_t>(p.second)];
    });
    // The sweeps may find pairs in different orders, so both lists are sorted. The two indices
    // inside a pair are not reordered, so both sweeps must write them the same way round. The
    // check for an empty list keeps two empty results from passing.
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
    // This one lives across all steps, while the fresh one below has no earlier order to lean on.
    BroadPhase kept;
    std::vector<std::pair<int, int>> found, expected;
    for (int step = 0; step < 40; ++step) {
        for (Aabb& b : boxes) {
            // The drift is at most 0.15 along z against a spread of 60, so the order shifts only a
            // little from step to step.
            const Vec3 drift = Vec3(0.f, 0.f, (next() - 0.5f) * 0.3f);
            b = {b.min + drift, b.max + drift};
        }
        if (step % 7 == 3) {
            for (int k = 0; k < 30; ++k) {
                place(boxes[static_cast<size_t>(next() * 199.f)], 60.f); // far jumps
            }
        }
        if (step % 11 == 5) {
            // Boxes go from the end at steps 5, 16, 27 and 38, from 200 down to 180. The order
            // kept from the step before still covers the lost indices and has to let go of them.
            boxes.resize(boxes.size() - 5);
        }
        kept.FindPairs(boxes, found);
        BroadPhase fresh;
        fresh.FindPairs(boxes, expected);
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_FALSE(expected.empty());
        // The test ends at the first difference, because later steps build on the state kept from
        // this one.
        ASSERT_EQ(found, expected) << "step " << step;
    }
}

// The sweep that keeps its order and moves only the moving boxes finds what a full sweep finds
// among the pairs with a moving box: while a few boxes drift, jump far, grow long, and while the
// set of boxes changes from time to time.
TEST(BroadPhaseSweep, AKeptOrderOfStillBoxesFindsThePairsOfTheMovingOnes) {
    std::vector<Aabb> boxes;
    std::vector<uint8_t> moving;
    uint32_t seed = 4242;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto place = [&](Aabb& b, float length) {
        Vec3 c = Vec3(next() * 4.f, next(), next() * 80.f);
        Vec3 h = Vec3(0.2f + next(), 0.5f, 0.2f + next() * length);
        b = {c - h, c + h};
    };
    boxes.resize(150);
    for (Aabb& b : boxes) {
        place(b, 1.f);
    }
    BroadPhase kept;
    std::vector<std::pair<int, int>> found, all;
    for (int step = 0; step < 300; ++step) {
        // True means that the indices still stand for the same boxes. It is also true in the very
        // first call, when nothing is kept yet, so that call has to build the order regardless.
        bool sameBoxes = true;
        if (step % 37 == 20) {
            boxes.resize(boxes.size() - 3); // the set changes
            sameBoxes = false;
        }
        // A box's bounds change only together with its flag. The kept order shifts only flagged
        // boxes, so one that changed without a flag would stay at its old place.
        moving.assign(boxes.size(), 0);
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (next() < 0.05f) {
                moving[i] = 1;
                if (next() < 0.2f) {
                    // At step 10 and every 50 steps after it, a box placed anew can get a half
                    // length of up to 12.2 along z instead of 1.2, and then overlaps boxes far
                    // from its own center.
                    place(boxes[i], step % 50 == 10 ? 12.f : 1.f); // far, and now and then long
                } else {
                    const Vec3 drift = Vec3(0.f, 0.f, (next() - 0.5f) * 0.6f);
                    boxes[i] = {boxes[i].min + drift, boxes[i].max + drift};
                }
            }
        }
        kept.FindPairsOfMoving(boxes, moving, sameBoxes, found);
        BroadPhase fresh;
        fresh.FindPairs(boxes, all);
        // The fresh sweep knows no flags, so its pairs of two still boxes are taken out before
        // comparing.
        std::erase_if(all, [&](auto p) {
            return !moving[static_cast<size_t>(p.first)] && !moving[static_cast<size_t>(p.second)];
        });
        std::sort(found.begin(), found.end());
        std::sort(all.begin(), all.end());
        ASSERT_EQ(found, all) << "step " << step;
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
    // The changes run in this order and add up. Size, center and radius are plain assignments
    // without a call that could tell the collider, so it has to notice them when it is next asked.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"parent moves",
         [&] {
             parent.GetTransform().SetPosition({2, 0, 0});
         }},
        {"parent turns",
         [&] {
             parent.GetTransform().SetEulerAngles({0, 90, 0});
         }},
        {"parent scales",
         [&] {
             parent.GetTransform().SetLocalScale({2, 1, 1});
         }},
        {"size changes",
         [&] {
             box.size = {3, 1, 1};
         }},
        {"center changes",
         [&] {
             box.center = {0, 1, 0};
         }},
        {"child moves",
         [&] {
             child.GetTransform().SetLocalPosition({0, 0, 1});
         }},
        {"child leaves its parent", [&] { child.GetTransform().SetParent(nullptr, false); }},
        {"radius changes", [&] { ball.radius = 2.f; }},
    };
    for (const auto& [what, change] : changes) {
        (void)box.CurrentShape();
        (void)ball.CurrentShape();
        // Both colliders hold a shape from before the change at this point. Without the two calls
        // above, the later ones could compute a first shape and the test would not show whether an
        // old one is renewed.
        change();
        for (const Collider* c : {static_cast<const Collider*>(&box), static_cast<const Collider*>(&ball)}) {
            // The comparison has no tolerance: a kept shape must equal a fresh one bit for bit in
            // value, not just nearly.
            const WorldShape kept = c->CurrentShape();
            const WorldShape fresh = c->ComputeWorldShape();
            EXPECT_TRUE(kept.type == fresh.type && kept.center == fresh.center &&
                        kept.rotation == fresh.rotation && kept.halfExtents == fresh.halfExtents &&
                        kept.radius == fresh.radius)
                << what;
            const Aabb bounds = BoundsOf(fresh);
            EXPECT_EQ(c->CurrentBounds().min, bounds.min) << what;
            EXPECT_EQ(c->CurrentBounds().max, bounds.max) << what;
        }
    }
}

// Turn bounds hold the shape whatever the object's own rotation, and are kept while only that
// rotation changes; what they are made of besides it makes them anew.
TEST_F(PhysicsFixture, TurnBoundsHoldTheShapeInEveryOwnRotationAndFollowEverythingElse) {
    SceneObject& parent = Object("Parent", {3, 1, -2});
    parent.GetTransform().SetEulerAngles({10, 30, 0});
    parent.GetTransform().SetLocalScale({1.5f, 0.5f, 2.f});
    SceneObject& child = Object("Child", {0, 0, 0}, &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 2, 0});
    BoxCollider& box = Box(child, {0.8f, 1.2f, 3.f});
    // The center is off the object's origin, so a turn swings the box around as well as spinning
    // it. The bounds must cover that swing: before scaling, the center alone is sqrt(0.25 + 0.36 +
    // 0.04) = 0.81 away.
    box.center = {0.5f, 0.6f, -0.2f};
    auto& capsule = Object("Capsule", {0, 0, 0}, &parent.GetTransform()).AddComponent<CapsuleCollider>();
    capsule.center = {0, 1, 0.3f};
    capsule.direction = CapsuleDirection::Z;
    SceneObject& ballObject = Object("Ball", {-4, 0, 0});
    SphereCollider& ball = Sphere(ballObject, 0.7f);
    ball.center = {1, 0, 0};
    const std::vector<Collider*> all = {&box, &capsule, &ball};

    auto inside = [](const Aabb& inner, const Aabb& outer) {
        return glm::all(glm::greaterThanEqual(inner.min, outer.min)) &&
               glm::all(glm::lessThanEqual(inner.max, outer.max));
    };
    for (Collider* c : all) {
        (void)c->RefreshTurnBounds();
        // The refresh above has built the bounds, so a change of the own rotation alone must
        // return false, and the bounds must still hold the turned shape. For k = 2 the angles are
        // 74, 142 and 26 degrees.
        for (int k = 0; k < 24; ++k) {
            c->GetTransform().SetLocalEulerAngles({k * 37.f, k * 71.f, k * 13.f});
            EXPECT_FALSE(c->RefreshTurnBounds()) << c->GetSceneObject().Name() << " turn " << k;
            EXPECT_TRUE(inside(BoundsOf(c->ComputeWorldShape()), c->TurnBounds()))
                << c->GetSceneObject().Name() << " turn " << k;
        }
    }
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"parent moves",
         [&] {
             parent.GetTransform().SetPosition({2, 0, 0});
         }},
        {"parent turns",
         [&] {
             parent.GetTransform().SetEulerAngles({0, 90, 45});
         }},
        {"parent scales",
         [&] {
             parent.GetTransform().SetLocalScale({2, 1, 1});
         }},
        {"objects move",
         [&] {
             for (Collider* c : all) {
                 c->GetTransform().SetLocalPosition(c->GetTransform().LocalPosition() + Vec3(0, 0, 1));
             }
         }},
        {"objects scale",
         [&] {
             for (Collider* c : all) {
                 c->GetTransform().SetLocalScale({1, 3, 1});
             }
         }},
        {"sizes change",
         [&] {
             box.size = {3, 1, 1};
             capsule.height = 5.f;
             ball.radius = 2.f;
         }},
        {"centers change",
         [&] {
             for (Collider* c : all) {
                 c->center = {0, -2, 1};
             }
         }},
        {"a child leaves its parent", [&] { child.GetTransform().SetParent(nullptr, false); }},
    };
    for (const auto& [what, change] : changes) {
        // The old bounds are stored after a refresh, so the comparison below sees this one change
        // alone.
        std::vector<Aabb> before;
        for (Collider* c : all) {
            (void)c->RefreshTurnBounds();
            before.push_back(c->TurnBounds());
        }
        change();
        for (size_t i = 0; i < all.size(); ++i) {
            Collider& c = *all[i];
            const bool changed = c.RefreshTurnBounds();
            // The result is compared with the real difference instead of with true, because a
            // change need not reach every collider. The ball has no parent, so a move of the
            // parent must return false for it.
            EXPECT_EQ(changed, c.TurnBounds().min != before[i].min || c.TurnBounds().max != before[i].max)
                << what;
            EXPECT_TRUE(inside(BoundsOf(c.ComputeWorldShape()), c.TurnBounds()))
                << what << ": " << c.GetSceneObject().Name();
        }
    }
}

// The kept pairs and turn bounds report exactly what testing every pair at every step reports:
// triggers spinning in place beside moving bodies, under a parent that moves, turns and scales,
// colliders that change size, switch off and on, or are destroyed.
TEST_F(PhysicsFixture, TriggerEntriesAreThoseOfTestingEveryPairAtEveryStep) {
    uint32_t seed = 99;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    SceneObject& track = Object("Track", {0, 0, 0});
    // Once the object is destroyed its pointer is set to null. The collider pointer is dead then
    // too, so the object must be checked before either is used.
    struct Item {
        SceneObject* object;
        Collider* collider;
        Vec3 spin{0.f}; // degrees a step about each own axis
        bool moves = false;
    };
    std::vector<Item> items;
    // The spinners are triggers without a body, so two of them never make a reportable pair. Pairs
    // need one of the movers below, which have kinematic bodies; two movers pair only if one is
    // the last, the only trigger among them.
    for (int i = 0; i < 14; ++i) {
        SceneObject& o = Object("Spinner" + std::to_string(i), {0, 0, 0}, &track.GetTransform());
        o.GetTransform().SetLocalPosition({next() * 6.f - 3.f, 0.f, i * 1.5f});
        Collider* c = nullptr;
        if (i % 3 == 0) {
            auto& capsule = o.AddComponent<CapsuleCollider>();
            capsule.radius = 0.3f;
            capsule.height = 1.6f;
            capsule.direction = CapsuleDirection::X;
            capsule.isTrigger = true;
            c = &capsule;
        } else {
            BoxCollider& box = Box(o, {2.5f * next() + 0.3f, 1.2f, 0.4f}, true);
            box.center = {0.4f * next(), 0.6f, 0.f};
            c = &box;
        }
        Probe(o);
        items.push_back({&o, c, Vec3(i % 4 == 1 ? 7.f : 0.f, 2.5f + i, 0.f)});
    }
    for (int i = 0; i < 5; ++i) {
        SceneObject& o = Object("Mover" + std::to_string(i), {0, 0.5f, 0});
        Collider* c = &Sphere(o, 0.25f + 0.1f * i, i == 4);
        Body(o, true);
        Probe(o);
        items.push_back({&o, c, Vec3(0.f), true});
    }
    // Looking at the collider's own object is enough here, because no body sits on a parent.
    auto bodyOf = [](const Collider& c) { return c.GetSceneObject().GetComponent<Rigidbody>(); };
    std::set<std::pair<const Collider*, const Collider*>> touching;
    for (int step = 0; step < 240; ++step) {
        const float t = static_cast<float>(step) * 0.05f;
        track.GetTransform().SetPosition({std::sin(t) * 0.5f, 0.f, 0.f});
        if (step % 60 == 30) {
            // At steps 30, 90, 150 and 210 the parent also turns and scales; at the others it only
            // moves.
            track.GetTransform().SetEulerAngles({0.f, 5.f * std::sin(t), 0.f});
            track.GetTransform().SetLocalScale(Vec3(1.f + 0.1f * std::cos(t)));
        }
        for (size_t k = 0; k < items.size(); ++k) {
            Item& item = items[k];
            if (!item.object) {
                continue;
            }
            Transform& tr = item.object->GetTransform();
            if (item.moves) {
                // Each mover has its own phase, so they are spread out. They swing between 0 and
                // 20 along z, over the row of spinners that ends at 13 * 1.5 = 19.5.
                const float phase = static_cast<float>(k) * 1.3f;
                tr.SetPosition(
                    {3.f * std::sin(t * 0.7f + phase), 0.5f, 10.f + 10.f * std::sin(t * 0.23f + phase)});
            } else {
                tr.SetLocalRotation(tr.LocalRotation() * EulerToQuat(item.spin));
            }
        }
        if (step == 80) {
            // The cast holds because 1 % 3 is not 0, which makes this item a box and not a
            // capsule.
            static_cast<BoxCollider*>(items[1].collider)->size.x = 4.f;
        }
        if (step == 100) {
            // The object keeps turning while it is inactive, so at step 130 it returns at another
            // angle than the one it had when it was last tested.
            items[2].object->SetActive(false);
        }
        if (step == 130) {
            items[2].object->SetActive(true);
        }
        if (step == 150) {
            engine.DestroyImmediate(*items[4].object);
            items[4].object = nullptr;
        }
        journal.clear();
        Steps(1);

        std::set<std::pair<const Collider*, const Collider*>> now;
        // This is the reference: every pair is tested with freshly computed shapes after the step.
        // Since a stays below b, a pair has the same key at every step and can be looked up in
        // touching.
        for (size_t a = 0; a < items.size(); ++a) {
            for (size_t b = a + 1; b < items.size(); ++b) {
                const Item& x = items[a];
                const Item& y = items[b];
                if (!x.object || !y.object || !x.object->ActiveInHierarchy() ||
                    !y.object->ActiveInHierarchy()) {
                    continue;
                }
                const Rigidbody* bx = bodyOf(*x.collider);
                const Rigidbody* by = bodyOf(*y.collider);
                if (!(x.collider->isTrigger || y.collider->isTrigger) || (!bx && !by) || bx == by) {
                    continue;
                }
                if (Overlap(x.collider->ComputeWorldShape(), y.collider->ComputeWorldShape())) {
                    now.insert({x.collider, y.collider});
                }
            }
        }
        // An entry is a pair that overlaps now and did not at the step before. It writes two
        // lines, because each object has one probe and carries both its collider and its body, if
        // it has one.
        size_t entered = 0;
        for (const auto& pair : now) {
            entered += touching.count(pair) ? 0 : 1;
        }
        ASSERT_EQ(world.TriggerPairCount(), static_cast<int>(now.size())) << "step " << step;
        ASSERT_EQ(journal.size(), 2 * entered) << "step " << step;
        // Pairs that ended are forgotten here, so meeting again later counts as a new entry.
        touching = now;
    }
}

} // namespace
} // namespace PhysicsTests
