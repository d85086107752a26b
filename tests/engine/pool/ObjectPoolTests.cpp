/*
 * Follows instances of one template through the object pool: spawned, parked, used again, and
 * destroyed from outside. A listener inside the template writes each callback to a shared journal,
 * which the tests take and compare to prove the order of activation and pool callbacks. The counts
 * of parked and total instances show whether an object was reused or newly made.
 */
#include "engine/pool/ObjectPool.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

class Listener : public Component, public IPoolListener {
public:
    // The callbacks use this pointer unchecked, so whoever adds the component has to set it before
    // the object is enabled.
    Journal* journal = nullptr;
    void OnEnable() override { journal->push_back("OnEnable"); }
    void OnDisable() override { journal->push_back("OnDisable"); }
    void OnSpawn() override {
        // Noting the active state proves the order: OnSpawn must come after activation and
        // OnDespawn before deactivation.
        journal->push_back("OnSpawn active=" + std::string(GetSceneObject().ActiveInHierarchy() ? "yes" : "no"));
    }
    void OnDespawn() override {
        journal->push_back("OnDespawn active=" + std::string(GetSceneObject().ActiveInHierarchy() ? "yes" : "no"));
    }
};

class Pool : public testing::Test {
protected:
    Journal journal;
    // Declared after the journal and so destroyed before it, which keeps the journal alive for
    // callbacks during teardown.
    Engine::Engine engine;
    // The listener sits on a child, so the pool's callbacks have to reach below the root. The
    // local position (0, 1, 0) is the authored pose the tests look for.
    Template bag{"Bag", [this](SceneObject& root) {
                     root.GetTransform().SetLocalPosition({0, 1, 0});
                     SceneObject& handle = root.GetEngine().CreateObject("Handle", &root.GetTransform());
                     handle.AddComponent<Listener>().journal = &journal;
                     return true;
                 }};
    ObjectPool& pool = ObjectPool::Of(engine);
    Scene* scene = nullptr;
    SceneObject* holder = nullptr;

    void SetUp() override {
        engine.Scenes().SetBuildScenes({{"Game", "scenes/Game.json"}});
        scene = engine.Scenes().LoadScene("Game");
        holder = &engine.CreateObject("Holder");
        // Away from the origin, so that a pose read as local differs from one read as world.
        holder->GetTransform().SetPosition({5, 0, 0});
    }
    Journal Take() { return std::exchange(journal, {}); }
};

} // namespace

TEST_F(Pool, DespawnedInstancesAreReusedWithTheirAuthoredPose) {
    SceneObject& first = pool.Spawn(bag, &holder->GetTransform(), false);
    EXPECT_EQ(first.GetTransform().Parent(), &holder->GetTransform());
    // With false the pose is local to the parent: 5 + 0 in x and 0 + 1 in y.
    EXPECT_FLOAT_EQ(first.GetTransform().Position().x, 5.f);
    EXPECT_FLOAT_EQ(first.GetTransform().Position().y, 1.f);
    EXPECT_EQ(Take(), (Journal{"OnEnable", "OnSpawn active=yes"}));

    first.GetTransform().SetLocalPosition({9, 9, 9});
    pool.Despawn(first);
    EXPECT_FALSE(first.ActiveInHierarchy());
    EXPECT_EQ(engine.FindFirstOfType<Listener>(), nullptr) << "parked instances are out of queries";
    EXPECT_EQ(Take(), (Journal{"OnDespawn active=yes", "OnDisable"}));
    EXPECT_EQ(pool.InactiveCount(bag), 1);

    SceneObject& again = pool.Spawn(bag, &holder->GetTransform(), true);
    EXPECT_EQ(&again, &first);
    EXPECT_FLOAT_EQ(again.GetTransform().Position().x, 0.f) << "authored pose read as world";
    EXPECT_FLOAT_EQ(again.GetTransform().Position().y, 1.f);
    EXPECT_EQ(pool.InactiveCount(bag), 0);
    EXPECT_EQ(pool.TotalInstances(), 1);

    // The only instance is in use again, so the pool has to make another. Without a parent it goes
    // to the top of the scene.
    SceneObject& second = pool.Spawn(bag, {1, 2, 3}, EulerToQuat({0, 90, 0}));
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.GetTransform().Parent(), nullptr);
    EXPECT_EQ(second.GetScene(), scene);
    EXPECT_FLOAT_EQ(second.GetTransform().Position().z, 3.f);
}

TEST_F(Pool, DespawningTwiceOrSomethingForeignIsHandled) {
    SceneObject& b = pool.Spawn(bag, &holder->GetTransform());
    pool.Despawn(b);
    Take();
    pool.Despawn(b);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(pool.InactiveCount(bag), 1);

    LogCapture log;
    SceneObject& stranger = engine.CreateObject("Stranger");
    Ref<SceneObject> strangerRef(stranger);
    pool.Despawn(stranger);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Stranger' was not spawned from the pool"));
    // A foreign object is destroyed instead of parked; the tick lets that take effect, and the Ref
    // then reads as empty.
    engine.Tick(0.02f);
    EXPECT_FALSE(strangerRef);
}

TEST_F(Pool, InstancesDestroyedBehindThePoolsBackAreForgotten) {
    SceneObject& a = pool.Spawn(bag, &holder->GetTransform());
    pool.Despawn(a);
    // The parked object disappears without the pool being told. The next Spawn has to skip it, and
    // the total must not count it.
    engine.DestroyImmediate(a);
    SceneObject& b = pool.Spawn(bag, &holder->GetTransform());
    EXPECT_TRUE(b.ActiveInHierarchy());
    EXPECT_EQ(pool.TotalInstances(), 1);

    pool.Prewarm(bag, 3);
    // The instance b is in use, so it does not count among the three parked ones.
    EXPECT_EQ(pool.InactiveCount(bag), 3);
}
