// The engine's per-kind component lists (what cameras, UI and renderer ask for every frame) and the
// class-id casts behind GetComponent and the scene queries.
#include "CoreTestSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace Engine;

class Listed : public Component {
public:
    // The call sits in the base constructor, so a ListedChild is tracked under Listed too and
    // Enabled<Listed>() returns both kinds. Unlisted makes no such call.
    Listed() { TrackAs<Listed>(); }
};
class ListedChild final : public Listed {};
class Unlisted final : public Component {};

// Interfaces ahead of Component in the base list put the Component part at an offset, which the
// cached casts must carry.
struct IFirst {
    virtual ~IFirst() = default;
    int first = 1;
};
struct ISecond {
    virtual ~ISecond() = default;
    int second = 2;
};
// Mixed has one interface before its Component part and one after it. Plain lacks IFirst, so a
// cast to IFirst must give a shifted pointer for one class and null for the other.
class Mixed final : public IFirst, public Component, public ISecond {};
class Plain final : public Component, public ISecond {};

// Copies the list into a vector, so that one comparison checks both membership and order.
std::vector<Listed*> ListOf(::Engine::Engine& engine) {
    std::vector<Listed*> out;
    for (Listed* l : engine.Enabled<Listed>()) {
        out.push_back(l);
    }
    return out;
}

class ComponentLists : public testing::Test {
protected:
    ::Engine::Engine engine;
    // Must stay below engine: members are initialised in declaration order, and this one needs a
    // constructed engine.
    Scene& scene = EngineTests::OpenEmptyScene(engine);
};

TEST_F(ComponentLists, FollowEnableDisableDeactivationAndDestructionInEnableOrder) {
    SceneObject& a = engine.CreateObject("A");
    SceneObject& b = engine.CreateObject("B");
    SceneObject& child = engine.CreateObject("Child", &a.GetTransform());
    Listed& la = a.AddComponent<Listed>();
    ListedChild& lb = b.AddComponent<ListedChild>();
    Listed& lc = child.AddComponent<Listed>();
    b.AddComponent<Unlisted>();
    // A walk of the scene would give la, lc, lb, because Child sits under A. The list gives la,
    // lb, lc, the order in which the components were enabled.
    EXPECT_EQ(ListOf(engine), (std::vector<Listed*>{&la, &lb, &lc}));

    la.SetEnabled(false);
    EXPECT_EQ(ListOf(engine), (std::vector<Listed*>{&lb, &lc}));
    la.SetEnabled(true); // back at the end: enable order, not scene order
    EXPECT_EQ(ListOf(engine), (std::vector<Listed*>{&lb, &lc, &la}));

    a.SetActive(false); // the child goes with its parent
    // Both la and lc drop out although neither component's own enabled flag was touched.
    EXPECT_EQ(ListOf(engine), (std::vector<Listed*>{&lb}));
    a.SetActive(true);
    // Reactivation appends the parent's component before the child's, so la now precedes lc, the
    // reverse of their order before.
    EXPECT_EQ(ListOf(engine), (std::vector<Listed*>{&lb, &la, &lc}));

    // Read before the destruction, so that the later check shows a removal also raises the
    // version. Only growth is checked, not its size.
    const uint64_t version = engine.TrackedVersion<Listed>();
    engine.DestroyImmediate(b);
    EXPECT_EQ(ListOf(engine), (std::vector<Listed*>{&la, &lc}));
    EXPECT_GT(engine.TrackedVersion<Listed>(), version);
    // Unlike DestroyImmediate above, this only queues the object, so a Tick has to pass before the
    // list is read.
    engine.Destroy(child);
    engine.Tick(0.02f);
    EXPECT_EQ(ListOf(engine), (std::vector<Listed*>{&la}));
}

TEST_F(ComponentLists, AComponentDisabledOrUnderAnInactiveParentIsNotListedUntilItRuns) {
    SceneObject& parent = engine.CreateObject("Parent");
    parent.SetActive(false);
    SceneObject& child = engine.CreateObject("Child", &parent.GetTransform());
    Listed& inactive = child.AddComponent<Listed>();
    SceneObject& other = engine.CreateObject("Other");
    // Other is active, so this component is enabled on being added and the next line has to take
    // it out of the list again.
    Listed& disabled = other.AddComponent<Listed>();
    disabled.SetEnabled(false);
    EXPECT_TRUE(ListOf(engine).empty());
    parent.SetActive(true);
    disabled.SetEnabled(true);
    // The order is that of the two calls just above: activating Parent enables its child's
    // component first, then the second one follows.
    EXPECT_EQ(ListOf(engine), (std::vector<Listed*>{&inactive, &disabled}));
}

TEST_F(ComponentLists, ClassIdCastsAgreeWithDynamicCast) {
    SceneObject& o = engine.CreateObject("O");
    // All five sit on one object, in the order the lookups below depend on. Storing a Mixed as
    // Component* already shifts its address.
    std::vector<Component*> components = {&o.AddComponent<Listed>(), &o.AddComponent<ListedChild>(),
                                          &o.AddComponent<Unlisted>(), &o.AddComponent<Mixed>(),
                                          &o.AddComponent<Plain>()};
    // Twice: the first answer is worked out, the second comes from the table.
    for (int round = 0; round < 2; ++round) {
        // Five components against six target types also cover the failing casts: a Listed asked
        // for ListedChild must give null in both rounds, so a remembered "no" is tested like a
        // remembered pointer.
        for (Component* c : components) {
            EXPECT_EQ(c->As<Listed>(), dynamic_cast<Listed*>(c));
            EXPECT_EQ(c->As<ListedChild>(), dynamic_cast<ListedChild*>(c));
            EXPECT_EQ(c->As<Unlisted>(), dynamic_cast<Unlisted*>(c));
            EXPECT_EQ(c->As<IFirst>(), dynamic_cast<IFirst*>(c));
            EXPECT_EQ(c->As<ISecond>(), dynamic_cast<ISecond*>(c));
            EXPECT_EQ(c->As<Mixed>(), dynamic_cast<Mixed*>(c));
        }
    }
    Mixed* mixed = o.GetComponent<Mixed>();
    ASSERT_NE(mixed, nullptr);
    // Reading the field through the returned pointer would show a wrong offset as a value other
    // than 1.
    EXPECT_EQ(o.GetComponent<IFirst>()->first, 1);
    EXPECT_EQ(o.GetComponent<ISecond>(), static_cast<ISecond*>(mixed)) << "the first ISecond in added order";
    // Mixed and Plain each have one ISecond part, hence two.
    EXPECT_EQ(engine.FindAllOfType<ISecond>().size(), 2u);
}

TEST_F(ComponentLists, SceneOrderPutsTheDepthFirstWalkBackTogether) {
    SceneObject& first = engine.CreateObject("First");
    SceneObject& firstChild = engine.CreateObject("FirstChild", &first.GetTransform());
    SceneObject& second = engine.CreateObject("Second");
    SceneObject& kept = engine.CreateObject("Kept");
    engine.DontDestroyOnLoad(kept);
    struct Case {
        const SceneObject& a;
        const SceneObject& b;
        bool before;
    };
    // Kept was created last yet comes before First, because persistent objects lead the order. An
    // object is not before itself, which keeps the comparison strict, as sorting needs.
    const Case cases[] = {{first, second, true},     {second, first, false}, {first, firstChild, true},
                          {firstChild, second, true}, {kept, first, true},    {first, first, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine.SceneOrderBefore(c.a, c.b), c.before) << c.a.Name() << " / " << c.b.Name();
    }
    // The roots now start with Second, so it precedes FirstChild as well: a child is placed by
    // where its root stands.
    second.GetTransform().SetAsFirstSibling();
    EXPECT_TRUE(engine.SceneOrderBefore(second, firstChild));
}

TEST(ComponentListTeardown, AnEngineGoesDownWithListedComponentsAlive) {
    // Held by pointer instead of in the fixture, so that the test can end the engine at a chosen
    // point.
    auto engine = std::make_unique<::Engine::Engine>();
    EngineTests::OpenEmptyScene(*engine);
    SceneObject& o = engine->CreateObject("O");
    o.AddComponent<Listed>();
    // One listed component lives in the loaded scene and one on a persistent object, so teardown
    // meets both.
    engine->DontDestroyOnLoad(engine->CreateObject("Kept"));
    engine->Find("Kept")->AddComponent<ListedChild>();
    EXPECT_EQ(engine->Enabled<Listed>().size(), 2u);
    engine.reset(); // the sanitizers watch the lists here
}

} // namespace
