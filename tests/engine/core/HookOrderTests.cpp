/*
 * Pins down the order in which the engine calls component hooks through creation, frames,
 * activation, destruction, exceptions and scene loading. Recorder components append to one shared
 * journal, and Take() hands back what has gathered since the last call and empties it, so a
 * comparison covers just the steps in between. Leaving out a Take() would carry old entries into
 * the next comparison. Tick lengths matter because fixed steps depend on accumulated time: 0.02 s
 * makes one due, 0.01 s only half of one.
 */
#include "CoreTestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Engine;
using namespace EngineTests;

namespace {

class HookOrder : public testing::Test {
protected:
    Journal journal; // outlives the engine, whose shutdown still runs hooks
    Engine::Engine engine;
    Scene& scene = OpenEmptyScene(engine);

    // Recorders keep a reference to this very member, so it is emptied in place and they go on
    // writing to it.
    Journal Take() { return std::exchange(journal, {}); }
};

// Throws in each Update it gets, so the number of logged exceptions tells how many times it was
// called.
class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom in update"); }
};

class EnablesOther : public Component {
public:
    // May stay null, in which case Update does nothing. The Enabled() check keeps later frames
    // from enabling it again.
    Component* other = nullptr;
    void Update() override {
        if (other && !other->Enabled()) {
            other->SetEnabled(true);
        }
    }
};

} // namespace

TEST_F(HookOrder, FrameRunsStartBeforeUpdatesAndFixedStepsOnlyAfterStart) {
    SceneObject& o = engine.CreateObject("O");
    o.AddComponent<Recorder>(journal, "A");
    o.AddComponent<Recorder>(journal, "B");
    // On an active object both hooks run inside AddComponent, so A is finished before B exists.
    EXPECT_EQ(Take(), (Journal{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));

    engine.Tick(0.02f); // one fixed step is due, but nothing has started yet
    // Hooks run phase by phase, not component by component: both Starts come before the first
    // Update, and both Updates before the first LateUpdate.
    EXPECT_EQ(Take(), (Journal{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));

    engine.Tick(0.02f);
    // One FixedUpdate each, not two: the step that was due in the first frame is not made up for
    // here.
    EXPECT_EQ(Take(), (Journal{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                               "B.LateUpdate"}));

    engine.Tick(0.01f); // not enough time for a fixed step
    EXPECT_EQ(Take(), (Journal{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(HookOrder, DeactivationDisablesTheTreeAndReactivationDoesNotAwakeAgain) {
    SceneObject& parent = engine.CreateObject("P");
    SceneObject& child = engine.CreateObject("C", &parent.GetTransform());
    parent.AddComponent<Recorder>(journal, "P");
    child.AddComponent<Recorder>(journal, "C");
    // Lets both components start and drops those entries, so that a repeated Awake or Start after
    // reactivation would stand out.
    engine.Tick(0.01f);
    Take();

    parent.SetActive(false);
    // Only the inherited state changes. The child's own flag stays set, which is why it comes back
    // with its parent.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    // Disabling goes parent first, while destruction further down goes child first.
    EXPECT_EQ(Take(), (Journal{"P.OnDisable", "C.OnDisable"}));
    // Together with the earlier 0.01 s frame this makes a fixed step due, and even that reaches no
    // disabled component.
    engine.Tick(0.01f);
    EXPECT_TRUE(Take().empty());

    parent.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"P.OnEnable", "C.OnEnable"}));
    engine.Tick(0.01f);
    // No Start entries: a component starts once, however often it is disabled and enabled again.
    EXPECT_EQ(Take(), (Journal{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}));
}

TEST_F(HookOrder, InactiveObjectsAwakeAtFirstActivationAndDisabledComponentsWait) {
    SceneObject& o = engine.CreateObject("O");
    o.SetActive(false);
    o.AddComponent<Recorder>(journal, "A");
    auto& b = o.AddComponent<Recorder>(journal, "B");
    b.SetEnabled(false);
    // On an inactive object neither adding a component nor changing its enabled flag runs a hook.
    EXPECT_TRUE(Take().empty());

    o.SetActive(true);
    // A disabled component still wakes, but is not enabled or started.
    EXPECT_EQ(Take(), (Journal{"A.Awake", "A.OnEnable", "B.Awake"}));
    engine.Tick(0.01f);
    EXPECT_EQ(Take(), (Journal{"A.Start", "A.Update", "A.LateUpdate"}));

    b.SetEnabled(true);
    // B woke earlier with its object, so enabling it runs OnEnable alone, at once. Its Start waits
    // for the next frame.
    EXPECT_EQ(Take(), (Journal{"B.OnEnable"}));
    engine.Tick(0.01f); // the two 0.01 s frames add up to one fixed step
    // B misses this FixedUpdate because fixed steps run before the frame's Starts.
    EXPECT_EQ(Take(), (Journal{"A.FixedUpdate", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(HookOrder, ComponentEnabledDuringUpdateStartsNextFrame) {
    SceneObject& o = engine.CreateObject("O");
    auto& enabler = o.AddComponent<EnablesOther>();
    auto& late = o.AddComponent<Recorder>(journal, "L");
    // L was added enabled, so it has already woken and been enabled by now. That explains the
    // three entries expected below.
    late.SetEnabled(false);
    enabler.other = &late;
    EXPECT_EQ(Take(), (Journal{"L.Awake", "L.OnEnable", "L.OnDisable"}));
    engine.Tick(0.01f); // enabler starts and enables L during its Update
    // L sits after the enabler on the same object, yet it gets no Update in this frame, since it
    // has not started.
    EXPECT_EQ(Take(), (Journal{"L.OnEnable"}));
    engine.Tick(0.01f);
    // A fixed step is due in this frame too, but L has not started when it runs, so no FixedUpdate
    // is recorded.
    EXPECT_EQ(Take(), (Journal{"L.Start", "L.Update", "L.LateUpdate"}));
}

TEST_F(HookOrder, TemplateTreeWakesOnlyOnceItIsBuiltAndPlaced) {
    // The builder's return value says whether the instance is active: true here, false for the
    // second template.
    Template tree("Tree", [&](SceneObject& root) {
        root.AddComponent<Recorder>(journal, "Root");
        SceneObject& child = root.GetEngine().CreateObject("Child", &root.GetTransform());
        child.AddComponent<Recorder>(journal, "Child");
        // Pushed as the builder's last act, so a hook that ran during building would appear before
        // it.
        journal.push_back("built");
        return true;
    });
    SceneObject& holder = engine.CreateObject("Holder");
    holder.GetTransform().SetPosition({10, 0, 0});
    SceneObject& instance = engine.Instantiate(tree, &holder.GetTransform());
    EXPECT_EQ(Take(), (Journal{"built", "Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));
    EXPECT_EQ(instance.GetTransform().Parent(), &holder.GetTransform());
    // The root keeps a local position of zero, so its world x is the holder's 10.
    EXPECT_FLOAT_EQ(instance.GetTransform().Position().x, 10.f);

    Template inactive("Off", [&](SceneObject& root) {
        root.AddComponent<Recorder>(journal, "Off");
        return false;
    });
    SceneObject& off = engine.Instantiate(inactive);
    // With a false return the instance stays inactive, and its Recorder does not even wake.
    EXPECT_FALSE(off.ActiveSelf());
    EXPECT_TRUE(Take().empty());
}

TEST_F(HookOrder, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildrenFirst) {
    class DestroysInUpdate : public Component {
    public:
        SceneObject* victim = nullptr;
        Journal* journal = nullptr;
        void Update() override {
            if (victim) {
                // This only queues the object. The Ref made on the next line still reads as alive
                // within the frame.
                GetEngine().Destroy(*victim);
                journal->push_back(std::string("queued, alive=") + (Ref<SceneObject>(victim) ? "yes" : "no"));
                victim = nullptr;
            }
        }
    };
    SceneObject& parent = engine.CreateObject("P");
    SceneObject& child = engine.CreateObject("C", &parent.GetTransform());
    parent.AddComponent<Recorder>(journal, "P");
    child.AddComponent<Recorder>(journal, "C");
    Ref<SceneObject> parentRef(parent);
    Ref<Recorder> childRecorder(child.GetComponent<Recorder>());
    // K is created last, so its Update comes after those of P and C, and both have updated before
    // the request is made.
    auto& killer = engine.CreateObject("K").AddComponent<DestroysInUpdate>();
    killer.victim = &parent;
    killer.journal = &journal;
    engine.Tick(0.01f);
    // The doomed objects still get their LateUpdate. Teardown follows, with each object's
    // OnDisable before its OnDestroy and C finished before P begins.
    EXPECT_EQ(Take(), (Journal{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.Start", "C.Start",
                               "P.Update", "C.Update", "queued, alive=yes", "P.LateUpdate", "C.LateUpdate",
                               "C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRecorder);
    // Only K is left as a root.
    EXPECT_EQ(scene.RootCount(), 1);
}

TEST_F(HookOrder, ImmediateDestructionRunsHooksAtOnce) {
    SceneObject& parent = engine.CreateObject("P");
    SceneObject& child = engine.CreateObject("C", &parent.GetTransform());
    parent.AddComponent<Recorder>(journal, "P");
    child.AddComponent<Recorder>(journal, "C");
    Take();
    engine.DestroyImmediate(parent);
    // No Tick was needed, and the components had never started: OnDisable and OnDestroy run
    // regardless.
    EXPECT_EQ(Take(), (Journal{"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
    EXPECT_EQ(scene.RootCount(), 0);
}

TEST_F(HookOrder, AnExceptionEndsOnlyThatHook) {
    LogCapture log;
    SceneObject& o = engine.CreateObject("O");
    // Added ahead of the Recorder, so A.Update can only appear if the loop goes on after the
    // throw.
    o.AddComponent<Thrower>();
    o.AddComponent<Recorder>(journal, "A");
    engine.Tick(0.01f);
    engine.Tick(0.01f);
    // Two frames give two exceptions: the throwing component is not switched off after the first.
    EXPECT_EQ(log.Count(LogLevel::Exception), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom in update"));
    Journal j = Take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "A.Update"), 2);
}

TEST_F(HookOrder, AComponentMayDestroyItselfOrItsObjectInAwake) {
    class SelfDestructs : public Component {
    public:
        // Chooses the target: the whole object when true, just this component when false.
        bool object = false;
        explicit SelfDestructs(bool wholeObject) : object(wholeObject) {}
        void Awake() override {
            if (object) {
                GetEngine().DestroyImmediate(GetSceneObject());
            } else {
                GetEngine().DestroyImmediate(*this);
            }
        }
        void OnEnable() override { ADD_FAILURE() << "enabled after destroying itself"; }
    };
    SceneObject& a = engine.CreateObject("A");
    // Awake has already destroyed the component when AddComponent returns, yet the returned
    // reference must still be usable to build a Ref.
    Ref<SelfDestructs> self(a.AddComponent<SelfDestructs>(false));
    EXPECT_TRUE(self) << "the caller still holds it until the end of the frame";

    Template tree("Tree", [&](SceneObject& root) {
        // The object is destroyed by its first component's Awake, with another component behind
        // it, and Instantiate must still return a usable reference.
        root.AddComponent<SelfDestructs>(true);
        root.AddComponent<Recorder>(journal, "After");
        return true;
    });
    Ref<SceneObject> instance(engine.Instantiate(tree));
    EXPECT_TRUE(instance);
    EXPECT_TRUE(instance->IsDestroying());
    engine.Tick(0.01f);
    EXPECT_FALSE(self);
    EXPECT_FALSE(instance);
    // Only the component went. Object A itself is still there, now empty.
    EXPECT_EQ(a.ComponentCount(), 0);
}

TEST_F(HookOrder, EveryObjectOfASceneReadsAsActiveBeforeTheFirstAwake) {
    // A component that looks for another during its Awake finds it even when it wakes later.
    class Seeker : public Component {
    public:
        Recorder* found = nullptr;
        // A plain search passes over inactive objects, so a hit means that the other object
        // already counts as active.
        void Awake() override { found = GetEngine().FindFirstOfType<Recorder>(); }
    };
    engine.Scenes().SetBuildScenes({{"Two", "two"}});
    engine.Scenes().SetLoader([&](Engine::Engine& e, Scene& s, std::string&) {
        // Created first on purpose: if objects woke one by one as they were made, the search would
        // run before the Recorder existed.
        e.CreateObject("First", s).AddComponent<Seeker>();
        e.CreateObject("Second", s).AddComponent<Recorder>(journal, "Second");
        return true;
    });
    // Additive loading leaves the fixture's own scene open.
    engine.Scenes().LoadScene("Two", LoadSceneMode::Additive);
    auto* seeker = engine.FindFirstOfType<Seeker>();
    ASSERT_NE(seeker, nullptr);
    EXPECT_NE(seeker->found, nullptr);
    EXPECT_EQ(Take(), (Journal{"Second.Awake", "Second.OnEnable"}));
}
