/*
 * Checks the pool controllers of a running level against the engine's object pool. A controller
 * spawns from the pool and lists what it spawned; the pool system registers controllers by class
 * and can sweep them together. Returning an object therefore has to update both the controller's
 * list and the pool's own record, and the tests look at both sides.
 */
#include "FlowFixture.h"

#include "engine/pool/ObjectPool.h"
#include "game/flow/WinFXPoolController.h"

using namespace BrindleGames;
using namespace BrindleGames::GamePlay::Pools;

namespace {

// A second controller class, since the registry keeps one entry per exact class.
class OtherPool final : public BaseInGamePoolController<Engine::SceneObject> {};

class InGamePools : public FlowTest::FlowFixture {
protected:
    // The pool system exists only after the boot, and the controller registers itself with it when
    // the component is added.
    void SetUp() override {
        Boot();
        pools = Brindle::GetSystem<GamePlayPoolSystem>();
        fx = &engine->CreateObject("WinFX").AddComponent<WinFXPoolController>();
        fx->winFXTemplate = &effect;
    }
    Engine::Template effect{"fx", [](Engine::SceneObject&) { return true; }};
    GamePlayPoolSystem* pools = nullptr;
    WinFXPoolController* fx = nullptr;
};

TEST_F(InGamePools, TheSweepReturnsEverySpawnedObjectToThePool) {
    auto& pool = Engine::ObjectPool::Of(*engine);
    Engine::SceneObject* a = fx->SetWinFx({0, 0, 0}, Engine::IdentityQuat);
    Engine::SceneObject* b = fx->SetWinFx({1, 0, 0}, Engine::IdentityQuat);
    auto& other = engine->CreateObject("Other").AddComponent<OtherPool>();
    Engine::SceneObject* c = other.Spawn(effect, nullptr, false);
    // All three are dereferenced below, so a failed spawn has to end the test here.
    ASSERT_TRUE(a && b && c);
    pools->DespawnAll();
    EXPECT_TRUE(fx->SpawnedObjects().empty());
    EXPECT_TRUE(other.SpawnedObjects().empty());
    for (auto* o : {a, b, c}) {
        EXPECT_TRUE(pool.IsPooled(*o));
        EXPECT_FALSE(pool.IsSpawned(*o));
    }
    pools->DespawnAll(); // nothing left: nothing happens
    // Both controllers spawned from the same template, so its three objects lie in one place: two
    // from the win effect and one from the other pool. The second sweep must not return them
    // again.
    EXPECT_EQ(pool.InactiveCount(effect), 3);
}

TEST_F(InGamePools, DespawnTakesOnlyWhatThisControllerSpawned) {
    auto& pool = Engine::ObjectPool::Of(*engine);
    Engine::SceneObject* mine = fx->SetWinFx({0, 0, 0}, Engine::IdentityQuat);
    // Taken from the same template but straight from the pool, so it is not on the controller's
    // list and Despawn has to leave it alone.
    Engine::SceneObject& elsewhere = pool.Spawn(effect, nullptr, false);
    fx->Despawn(&elsewhere);
    EXPECT_TRUE(pool.IsSpawned(elsewhere));
    EXPECT_EQ(fx->SpawnedObjects().size(), 1u);
    fx->Despawn(mine);
    EXPECT_FALSE(pool.IsSpawned(*mine));
    EXPECT_TRUE(fx->SpawnedObjects().empty());
}

TEST_F(InGamePools, TheRegistryHoldsOneControllerPerExactClassWhileEnabled) {
    EXPECT_EQ(pools->GetPoolManager<WinFXPoolController>(), fx);
    auto& second = engine->CreateObject("WinFX2").AddComponent<WinFXPoolController>();
    // A second controller of a class already registered does not replace the first.
    EXPECT_EQ(pools->GetPoolManager<WinFXPoolController>(), fx);
    // Lookup is by exact class: asking for the base does not find the derived controller.
    EXPECT_EQ(pools->GetPoolManager<BaseInGamePoolController<Engine::SceneObject>>(), nullptr);
    second.SetEnabled(false); // either one going removes the class's entry
    EXPECT_EQ(pools->GetPoolManager<WinFXPoolController>(), nullptr);
    // Enabling is what registers, so switching the first controller off and on brings its entry
    // back.
    fx->SetEnabled(false);
    fx->SetEnabled(true);
    EXPECT_EQ(pools->GetPoolManager<WinFXPoolController>(), fx);
}

// A missing template gives null and a logged error, so callers of SetWinFx must expect null.
TEST_F(InGamePools, WithoutATemplateTheWinEffectIsAnError) {
    fx->winFXTemplate = nullptr;
    Engine::LogCapture log;
    EXPECT_EQ(fx->SetWinFx({0, 0, 0}, Engine::IdentityQuat), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "template"));
}

} // namespace
