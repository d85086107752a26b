/*
 * Exercises the object tree: world and local poses, sibling order, component lookup, scene queries
 * and weak references. Each test builds a small tree in the fixture's new engine and scene,
 * changes it and reads the result back. Derived extends Base while Other is unrelated, so lookups
 * can tell a match by base class from an exact one.
 */
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace EngineTests;

namespace {

class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};

class Objects : public testing::Test {
protected:
    Engine::Engine engine;
    Scene& scene = OpenEmptyScene(engine);
};

} // namespace

TEST_F(Objects, WorldPoseFollowsTheHierarchy) {
    SceneObject& parent = engine.CreateObject("P");
    SceneObject& child = engine.CreateObject("C", &parent.GetTransform());
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();
    p.SetPosition({1, 2, 3});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    // Scaling gives (0, 0, 2), the 90 degree yaw makes it (2, 0, 0), and adding the parent's (1,
    // 2, 3) gives (3, 2, 3).
    ExpectNear(c.Position(), {3, 2, 3}); // +z local turned to +x, scaled by 2
    ExpectNear(c.Forward(), Axis::Right);
    ExpectNear(c.LossyScale(), {2, 2, 2});
    ExpectNear(p.InverseTransformPoint(c.Position()), {0, 0, 1});

    c.SetPosition({1, 2, 5}); // world writes turn into local values
    // The world offset from the parent is (0, 0, 2). Undoing the yaw gives (-2, 0, 0), and undoing
    // the scale halves it.
    ExpectNear(c.LocalPosition(), {-1, 0, 0});
    p.SetPosition({0, 0, 0}); // and moving the parent moves the cached child
    ExpectNear(c.Position(), {0, 0, 2});
}

TEST_F(Objects, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    SceneObject& a = engine.CreateObject("A");
    SceneObject& b = engine.CreateObject("B");
    SceneObject& o = engine.CreateObject("O");
    a.GetTransform().SetPosition({10, 0, 0});
    b.GetTransform().SetPosition({0, 5, 0});
    b.GetTransform().SetEulerAngles({0, 180, 0});
    o.GetTransform().SetPosition({1, 1, 1});

    o.GetTransform().SetParent(&a.GetTransform(), true);
    ExpectNear(o.GetTransform().Position(), {1, 1, 1});
    // The world pose is kept, so the local x becomes 1 - 10 = -9.
    ExpectNear(o.GetTransform().LocalPosition(), {-9, 1, 1});

    o.GetTransform().SetParent(&b.GetTransform(), false);
    ExpectNear(o.GetTransform().LocalPosition(), {-9, 1, 1});
    // Here the local pose is kept: the half turn makes (-9, 1, 1) into (9, 1, -1), and B's height
    // of 5 is added.
    ExpectNear(o.GetTransform().Position(), {9, 6, -1});

    o.GetTransform().SetParent(nullptr, true);
    ExpectNear(o.GetTransform().Position(), {9, 6, -1});
    // Without a parent the object becomes a root of the same scene.
    EXPECT_EQ(o.GetScene(), &scene);

    LogCapture log;
    // A goes under O first, so the next call would make O a child of its own descendant.
    a.GetTransform().SetParent(&o.GetTransform());
    o.GetTransform().SetParent(&a.GetTransform()); // a cycle is refused
    EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
    EXPECT_EQ(o.GetTransform().Parent(), nullptr);
}

TEST_F(Objects, SiblingOrderAndPathLookup) {
    SceneObject& root = engine.CreateObject("Root");
    for (const char* n : {"A", "B", "C"}) {
        engine.CreateObject(n, &root.GetTransform());
    }
    Transform& r = root.GetTransform();
    // The order is now C, A, B. Moving C to index 2 further down restores A, B, C.
    r.GetChild(2).SetAsFirstSibling();
    EXPECT_EQ(r.GetChild(0).GetSceneObject().Name(), "C");
    EXPECT_EQ(r.GetChild(1).GetSceneObject().Name(), "A");
    r.GetChild(0).SetSiblingIndex(2);
    EXPECT_EQ(r.GetChild(2).GetSceneObject().Name(), "C");
    EXPECT_EQ(r.GetChild(1).GetSiblingIndex(), 1);

    // Child 0 is A again at this point, which is what the path A/Head relies on.
    engine.CreateObject("Head", &r.GetChild(0));
    ASSERT_NE(r.Find("A/Head"), nullptr);
    EXPECT_EQ(r.Find("A/Head")->GetSceneObject().Name(), "Head");
    EXPECT_EQ(r.Find("A/Nose"), nullptr);
    // A missing path gives null, but a child index out of range throws.
    EXPECT_THROW(r.GetChild(7), std::out_of_range);
}

TEST_F(Objects, ComponentLookupOnSelfChildrenAndParents) {
    SceneObject& root = engine.CreateObject("Root");
    SceneObject& mid = engine.CreateObject("Mid", &root.GetTransform());
    SceneObject& leaf = engine.CreateObject("Leaf", &mid.GetTransform());
    auto& other = root.AddComponent<Other>();
    auto& derived = leaf.AddComponent<Derived>();
    auto& hidden = mid.AddComponent<Base>();
    // This makes Leaf inactive in the hierarchy too, so a default search below Root finds neither
    // component.
    mid.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Base>(true), &hidden);
    EXPECT_EQ(root.GetComponentsInChildren<Base>(true), (std::vector<Base*>{&hidden, &derived}));
    EXPECT_EQ(leaf.GetComponentInParent<Base>(), nullptr) << "inactive objects on the way are skipped";
    // The upward search begins at the object itself, so Leaf's own Derived matches before Mid's
    // Base.
    EXPECT_EQ(leaf.GetComponentInParent<Base>(true), &derived);
    // Inactive objects are passed over without ending the search, so it still gets to the active
    // Root.
    EXPECT_EQ(leaf.GetComponentInParent<Other>(), &other);
    mid.SetActive(true);
    EXPECT_EQ(leaf.GetComponentInParent<Base>(), &derived);
    EXPECT_EQ(leaf.GetComponent<Other>(), nullptr);
}

TEST_F(Objects, SceneQueriesAreOrderedAndRespectActivityAndExactness) {
    SceneObject& first = engine.CreateObject("First");
    SceneObject& second = engine.CreateObject("Second");
    SceneObject& nested = engine.CreateObject("Nested", &first.GetTransform());
    auto& d1 = nested.AddComponent<Derived>();
    auto& b1 = first.AddComponent<Base>();
    auto& b2 = second.AddComponent<Base>();
    SceneObject& persistent = engine.CreateObject("Persistent");
    auto& bp = persistent.AddComponent<Base>();
    engine.DontDestroyOnLoad(persistent);

    // The components were added in the order d1, b1, b2, bp. The result follows the tree instead:
    // persistent objects first, then First, its child Nested, and Second.
    EXPECT_EQ(engine.FindAllOfType<Base>(), (std::vector<Base*>{&bp, &b1, &d1, &b2}));
    std::vector<Base*> visited;
    engine.ForEachOfType<Base>([&](Base& b) { visited.push_back(&b); });
    EXPECT_EQ(visited, engine.FindAllOfType<Base>()) << "the visitor walks in the same order";
    // d1 is left out, because a Derived is a Base but not exactly one.
    EXPECT_EQ(engine.FindAllOfExactType<Base>(), (std::vector<Base*>{&bp, &b1, &b2}));
    EXPECT_EQ(engine.FindFirstOfExactType<Derived>(), &d1);
    second.SetActive(false);
    // Only b2 drops out with its object. Passing true brings it back.
    EXPECT_EQ(engine.FindAllOfType<Base>().size(), 3u);
    EXPECT_EQ(engine.FindAllOfType<Base>(true).size(), 4u);
    nested.SetTag("Player");
    EXPECT_EQ(engine.FindWithTag("Player"), &nested);
    EXPECT_EQ(engine.Find("Second"), nullptr);
}

TEST_F(Objects, WeakReferencesReadAsNoneAfterDestruction) {
    SceneObject& o = engine.CreateObject("O");
    auto& c = o.AddComponent<Base>();
    Ref<SceneObject> objectRef(o);
    Ref<Base> componentRef(c);
    // A reference converted to the base type follows the same component and must go dead with it.
    Ref<Component> upcast = componentRef;
    Ref<Base> copy = componentRef;
    EXPECT_TRUE(objectRef && componentRef && upcast && copy);
    EXPECT_TRUE(copy == componentRef);

    engine.DestroyImmediate(c);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(upcast);
    EXPECT_TRUE(objectRef);
    // The object outlives its component and stops reporting it at once, without a Tick.
    EXPECT_EQ(o.GetComponent<Base>(), nullptr);

    engine.DestroyImmediate(o);
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(Ref<SceneObject>() == objectRef) << "a dead reference equals none";
}
