/*
 * Drives the asset load system through load and release cycles on a ticking engine, with two small
 * sounds and one template registered in code. First loads deliver their results through callbacks
 * as frames pass, while AssetHandleHolder<Sound> counts the handles still held. A release marks an
 * unload as pending, and the next frame turns the pending mark into one request on the counting
 * platform. The holders are reached through a static instance, so every test boots a fresh engine
 * and resets the system afterwards.
 */
#include "FlowFixture.h"

#include "engine/assets/Assets.h"
#include "game/flow/AssetLoadSystem.h"

using namespace BrindleGames;
using namespace BrindleGames::AssetLoading;

namespace {

struct Sound {
    int id = 0;
};

class AssetLoad : public FlowTest::FlowFixture {
protected:
    void SetUp() override {
        Boot();
        auto& catalogue = Engine::Assets::Of(*engine).Catalogue();
        catalogue.Register<Sound>("sounds/a", [] { return std::make_shared<Sound>(Sound{1}); }, 3);
        catalogue.Register<Sound>("sounds/b", [] { return std::make_shared<Sound>(Sound{2}); }, 1);
        catalogue.Register<Engine::Template>("templates/box", [] {
            return std::make_shared<Engine::Template>("templates/box", [](Engine::SceneObject&) { return true; });
        });
        system = Brindle::GetSystem<AssetLoadSystem>();
    }
    // Runs before the fixture's destructor shuts the engine down, so the reset happens while the
    // engine still exists.
    void TearDown() override { AssetLoadSystem::ResetForNewEngine(); }
    AssetLoadSystem* system = nullptr;
};

TEST_F(AssetLoad, ALoadReportsProgressThenCompletesOnce) {
    std::vector<float> progress;
    std::vector<int> completed;
    system->LoadAssetAsync<Sound>("sounds/a", [&](std::shared_ptr<Sound> s) { completed.push_back(s ? s->id : -1); },
                                  [&](float p) { progress.push_back(p); });
    Frames(6);
    EXPECT_EQ(completed, (std::vector<int>{1}));
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Progress stays below 1 even on a finished load; the completion callback is the only signal
    // that the asset is ready.
    EXPECT_LT(progress.back(), 1.f);
    EXPECT_EQ(AssetHandleHolder<Sound>::Instance().Count(), 1);

    // Now cached: done inside the request, no progress.
    progress.clear();
    system->LoadAssetAsync<Sound>("sounds/a", [&](std::shared_ptr<Sound> s) { completed.push_back(s->id); },
                                  [&](float p) { progress.push_back(p); });
    EXPECT_EQ(completed, (std::vector<int>{1, 1}));
    EXPECT_TRUE(progress.empty());
}

TEST_F(AssetLoad, ReleasesInOneFrameShareOneUnloadAtItsEnd) {
    std::shared_ptr<Sound> a, b;
    Engine::SceneObject* box = nullptr;
    system->LoadAssetAsync<Sound>("sounds/a", [&](std::shared_ptr<Sound> s) { a = s; });
    system->LoadAssetAsync<Sound>("sounds/b", [&](std::shared_ptr<Sound> s) { b = s; });
    system->InstantiateAssetAsync("templates/box", [&](Engine::SceneObject* o) { box = o; });
    Frames(6);
    ASSERT_TRUE(a && b && box);
    // The release destroys the box, so a Ref is taken first; the raw pointer would dangle and
    // could not be tested afterwards.
    Engine::Ref<Engine::SceneObject> boxRef(box);
    const int before = platform.unloadRequests;

    system->ReleaseLoadedTargetAsset(*a);
    system->ReleaseTargetSceneObject(*box);
    // The first call already covered a, so this sweep is what releases b and brings the holder's
    // count down to 0.
    system->ReleaseAllLoadedAssets();
    EXPECT_TRUE(system->IsUnloadPending());
    EXPECT_EQ(platform.unloadRequests, before);
    Frames(1);
    EXPECT_EQ(platform.unloadRequests, before + 1);
    EXPECT_FALSE(boxRef);
    EXPECT_EQ(AssetHandleHolder<Sound>::Instance().Count(), 0);
    // Further frames show that the request cleared the pending mark and is not repeated.
    Frames(3);
    EXPECT_EQ(platform.unloadRequests, before + 1);

    // A second sweep finds nothing to release but still asks for one unload.
    system->ReleaseAllLoadedAssets();
    Frames(1);
    EXPECT_EQ(platform.unloadRequests, before + 2);
}

TEST_F(AssetLoad, ReleasingAKindNeverLoadedDoesNothingAtAll) {
    Sound stray;
    system->ReleaseLoadedTargetAsset(stray);
    EXPECT_FALSE(system->IsUnloadPending());
    Frames(2);
    EXPECT_EQ(platform.unloadRequests, 0);
}

TEST_F(AssetLoad, ReleasingAnObjectNoHandleMadeIsIgnored) {
    system->LoadAssetAsync<Sound>("sounds/b");
    Frames(3);
    Sound stray;
    system->ReleaseLoadedTargetAsset(stray);
    EXPECT_EQ(AssetHandleHolder<Sound>::Instance().Count(), 1);
    // The load of sounds/b already registered a holder for Sound, and a type accepts only one.
    EXPECT_THROW(system->AddNewHolder(typeid(Sound), AssetHandleHolder<Sound>::Instance()), std::invalid_argument);
}

} // namespace
