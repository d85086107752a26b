/*
 * Drives the asset service through whole engine frames and checks what its handles report. A
 * request returns a handle at once, ticks of the engine complete it, and the handle then carries
 * either a result or an error text. Handles hold counted references to cached assets; releasing
 * them lowers the count, but an asset leaves the cache only when an unload is requested and a
 * later frame runs it. Instantiations follow the same path and also tie a scene object to their
 * handle. The fixture's catalogue supplies quick, slow, throwing and empty loaders, so the tests
 * can pick an outcome by key.
 */
#include "engine/assets/Assets.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Engine;

namespace {

struct Texture {
    int id = 0;
};
// A second asset type with nothing registered for it, used to ask for a texture key as the wrong
// kind.
struct Sound {};

using Journal = std::vector<std::string>;

// Marks the objects built from the template: tests search for this type to see whether an instance
// exists, and read the journal to see how often one was destroyed. The journal must be set before
// the object is destroyed, as OnDestroy uses it unchecked.
class Crate : public Component {
public:
    Journal* journal = nullptr;
    void OnDestroy() override { journal->push_back("Crate.OnDestroy"); }
};

class AssetsTest : public testing::Test {
protected:
    // The engine has to be declared before the assets reference, since members are initialised in
    // declaration order and Assets::Of needs a constructed engine.
    Engine::Engine engine;
    Assets& assets = Assets::Of(engine);
    Journal journal;
    SceneObject* holder = nullptr;

    void SetUp() override {
        engine.Scenes().SetBuildScenes({{"Game", "scenes/Game.json"}});
        engine.Scenes().LoadScene("Game");
        holder = &engine.CreateObject("Holder");
        AssetCatalogue& catalogue = assets.Catalogue();
        catalogue.Register<Texture>("textures/Wood", [] { return std::make_shared<Texture>(Texture{7}); });
        // The trailing 3 makes this load take three ticks; the wood texture, registered without
        // it, is done after one. Tests use the difference to look at a load that is still under
        // way.
        catalogue.Register<Texture>(
            "textures/Stone", [] { return std::make_shared<Texture>(Texture{8}); }, 3);
        catalogue.Register<Texture>(
            "textures/Broken", []() -> std::shared_ptr<Texture> { throw std::runtime_error("bad pixels"); });
        catalogue.Register<Texture>("textures/Empty", [] { return std::shared_ptr<Texture>(); });
        // Two nested steps: the outer function is the loader and makes the template, the inner one
        // runs for an instance and fills its root object. Several instances can therefore come
        // from a single loader run.
        catalogue.Register<Template>("templates/Crate", [this] {
            return std::make_shared<Template>("Crate", [this](SceneObject& root) {
                root.AddComponent<Crate>().journal = &journal;
                return true;
            });
        });
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Tick(0.016f);
        }
    }
};

// Awaits a handle in a frame task and notes the frame it resumed on.
class Waiter : public Component {
public:
    // Stays -1 until the awaiting task resumes, so a test can tell "not yet" from any real frame
    // number.
    int64_t resumedFrame = -1;
    // The handle is taken by value because a coroutine keeps its parameters in its own frame; a
    // reference could dangle while the task is suspended across ticks.
    Task Await(AssetHandle<Texture> handle) {
        co_await handle;
        resumedFrame = GetEngine().GetTime().frameCount;
    }
    Task AwaitUnload(UnloadOperation unload) {
        co_await unload;
        resumedFrame = GetEngine().GetTime().frameCount;
    }
};

} // namespace

TEST_F(AssetsTest, ProgressRisesInStepsAndReachesOneOnlyWhenDone) {
    struct Case {
        const char* key;
        int frames;
        int id;
    };
    // The third value is the id the loader gives its texture, which shows that the handle received
    // the asset of its own key.
    for (const Case& c : {Case{"textures/Wood", 1, 7}, Case{"textures/Stone", 3, 8}}) {
        SCOPED_TRACE(c.key);
        AssetHandle<Texture> handle = assets.LoadAsync<Texture>(c.key);
        EXPECT_FALSE(handle.IsDone()) << "a load takes at least one frame";
        EXPECT_EQ(handle.PercentComplete(), 0.f);
        EXPECT_EQ(handle.Result(), nullptr);
        float last = 0.f;
        // Covers the ticks before the last one: none for wood, two for stone. Progress must grow
        // strictly on each of them yet stay below 1, so that 1 is seen only together with
        // completion.
        for (int frame = 1; frame < c.frames; ++frame) {
            Frames(1);
            EXPECT_FALSE(handle.IsDone());
            EXPECT_GT(handle.PercentComplete(), last);
            EXPECT_LT(handle.PercentComplete(), 1.f);
            last = handle.PercentComplete();
        }
        Frames(1);
        ASSERT_TRUE(handle.IsDone());
        EXPECT_EQ(handle.Status(), AssetStatus::Succeeded);
        EXPECT_EQ(handle.PercentComplete(), 1.f);
        ASSERT_NE(handle.Result(), nullptr);
        EXPECT_EQ(handle.Result()->id, c.id);
        EXPECT_TRUE(handle.Error().empty());
    }
}

TEST_F(AssetsTest, FailedLoadsCompleteWithNoResultAndAnErrorText) {
    struct Case {
        const char* key;
        bool asSound;
        const char* errorFragment;
    };
    // Four different ways to fail: an unknown key, a known key of another type, a loader that
    // throws and a loader that returns null. Each must end in the same state and differ only in
    // its text.
    const Case cases[] = {
        {"textures/Missing", false, "no asset with the key 'textures/Missing'"},
        {"textures/Wood", true, "not of the kind requested"},
        {"textures/Broken", false, "bad pixels"},
        {"textures/Empty", false, "produced nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        LogCapture log;
        int calls = 0;
        // Starts as true so that the later check for false passes only if the callback really ran
        // and saw a null result.
        bool sawResult = true;
        bool done = false;
        // The requested type is a template argument, so it has to be chosen by a branch and not by
        // a value in the table.
        if (c.asSound) {
            auto handle = assets.LoadAsync<Sound>(c.key);
            handle.OnCompleted(
                [&](const AssetHandle<Sound>& h) { ++calls, sawResult = h.Result() != nullptr; });
            Frames(2);
            done = handle.IsDone();
            EXPECT_EQ(handle.Result(), nullptr);
            EXPECT_NE(handle.Error().find(c.errorFragment), std::string::npos) << handle.Error();
            EXPECT_TRUE(handle.IsValid()) << "a failed handle stays valid until released";
        } else {
            auto handle = assets.LoadAsync<Texture>(c.key);
            handle.OnCompleted(
                [&](const AssetHandle<Texture>& h) { ++calls, sawResult = h.Result() != nullptr; });
            // One tick would complete the load; the second shows that the callback is not called
            // again.
            Frames(2);
            done = handle.IsDone();
            EXPECT_EQ(handle.Status(), AssetStatus::Failed);
            EXPECT_EQ(handle.Result(), nullptr);
            EXPECT_EQ(handle.PercentComplete(), 1.f);
            EXPECT_NE(handle.Error().find(c.errorFragment), std::string::npos) << handle.Error();
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(sawResult);
        // The loader's exception must be caught and turned into the handle's error text, not
        // logged as an exception of the frame.
        EXPECT_EQ(log.Count(LogLevel::Exception), 0) << "a failed load is not a crash of the frame";
    }
}

TEST_F(AssetsTest, InstantiatingAKeyThatIsNotATemplateFails) {
    // The request itself does not throw or return an invalid handle for a wrong kind; the failure
    // arrives through the handle after a tick, like that of a load.
    auto handle = assets.InstantiateAsync("textures/Wood");
    Frames(1);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_NE(handle.Error().find("not of the kind"), std::string::npos);
    EXPECT_EQ(engine.FindFirstOfType<Crate>(), nullptr);
}

TEST_F(AssetsTest, CompletedCallbacksRunInOrderAndAThrowingOneDoesNotStopTheRest) {
    LogCapture log;
    Journal order;
    auto handle = assets.LoadAsync<Texture>("textures/Wood");
    handle.OnCompleted([&](const AssetHandle<Texture>&) { order.push_back("first"); });
    // Placed between two good listeners so that the test shows both sides: the one before it has
    // run, and the one after it still runs and still sees the result.
    handle.OnCompleted([&](const AssetHandle<Texture>&) { throw std::runtime_error("listener broke"); });
    handle.OnCompleted(
        [&](const AssetHandle<Texture>& h) { order.push_back("third " + std::to_string(h.Result()->id)); });
    Frames(1);
    EXPECT_EQ(order, (Journal{"first", "third 7"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "listener broke"));

    // The handle is already done, so no tick is needed before the next check. The two ticks after
    // it prove that neither the early nor the late callbacks are repeated.
    handle.OnCompleted([&](const AssetHandle<Texture>&) { order.push_back("late"); });
    EXPECT_EQ(order.back(), "late") << "a callback added after completion runs at once";
    Frames(2);
    EXPECT_EQ(order.size(), 3u) << "callbacks run once";
}

TEST_F(AssetsTest, AnAssetAlreadyInMemoryCompletesInsideTheRequest) {
    auto first = assets.LoadAsync<Texture>("textures/Stone");
    Frames(3);
    ASSERT_TRUE(first.IsDone());
    // Stone normally needs three ticks, so being done without any shows that the cache answered.
    // The loader ran once, yet the count is 2 because each handle holds its own reference.
    auto second = assets.LoadAsync<Texture>("textures/Stone");
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(second.Result(), first.Result()) << "one shared asset";
    EXPECT_EQ(assets.LoaderRuns(), 1);
    EXPECT_EQ(assets.ReferenceCount("textures/Stone"), 2);
}

TEST_F(AssetsTest, TwoPendingLoadsOfOneKeyShareOneLoad) {
    auto a = assets.LoadAsync<Texture>("textures/Wood");
    // Requested before any tick, so nothing is cached yet; the second request must join the
    // pending load and not start another.
    auto b = assets.LoadAsync<Texture>("textures/Wood");
    Frames(1);
    ASSERT_NE(a.Result(), nullptr);
    EXPECT_EQ(a.Result(), b.Result());
    EXPECT_EQ(assets.LoaderRuns(), 1);
}

TEST_F(AssetsTest, AHandleCanBeAwaitedInAFrameTask) {
    auto& waiter = holder->AddComponent<Waiter>();
    auto handle = assets.LoadAsync<Texture>("textures/Stone");
    waiter.StartTask(waiter.Await(handle));
    // The load finishes during the third tick, after the point at which tasks are resumed in that
    // tick. The waiter therefore continues in the fourth, which is the frame number it records.
    Frames(3);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(waiter.resumedFrame, -1) << "done in this frame's animation step, seen from the next one";
    Frames(1);
    EXPECT_EQ(waiter.resumedFrame, 4);

    // Awaiting a finished handle goes straight on.
    auto& again = holder->AddComponent<Waiter>();
    again.StartTask(again.Await(handle));
    // No tick lies between StartTask and this check, so the task must have run past its co_await
    // inside StartTask, still in frame 4.
    EXPECT_EQ(again.resumedFrame, 4);
}

TEST_F(AssetsTest, ReleasingAnInstantiationDestroysItsObjectAtTheEndOfTheFrame) {
    auto handle = assets.InstantiateAsync("templates/Crate", &holder->GetTransform());
    EXPECT_FALSE(handle.IsDone());
    Frames(1);
    ASSERT_TRUE(handle.IsDone());
    SceneObject* crate = handle.Result();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ(assets.ReferenceCount("templates/Crate"), 1) << "the instance holds its template";
    // Watches the object without going through the handle, which gives no result once it is
    // released.
    Ref<SceneObject> alive = crate;

    // A release has two parts with different timing: the handle becomes invalid and the template's
    // count drops to 0 at once, while the object lives on until the next tick.
    handle.Release();
    EXPECT_TRUE(alive.IsAlive()) << "destruction is deferred";
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_EQ(assets.ReferenceCount("templates/Crate"), 0);
    Frames(1);
    EXPECT_FALSE(alive.IsAlive());
    EXPECT_EQ(journal, (Journal{"Crate.OnDestroy"}));
}

TEST_F(AssetsTest, CachedLoadsAreCountedAndUnloadingDropsOnlyUnreferencedOnes) {
    auto woodA = assets.LoadAsync<Texture>("textures/Wood");
    auto woodB = assets.LoadAsync<Texture>("textures/Wood");
    auto stone = assets.LoadAsync<Texture>("textures/Stone");
    auto crate = assets.InstantiateAsync("templates/Crate");
    // Three ticks are enough for the slowest of the four requests. Wood was asked for twice but
    // takes one cache entry, so three entries remain: wood, stone and the crate template.
    Frames(3);
    EXPECT_EQ(assets.ReferenceCount("textures/Wood"), 2);
    EXPECT_EQ(assets.CachedCount(), 3);

    // Leaves wood with one reference through woodB, stone with none, and the template held by its
    // instance. The first unload can thus drop only stone.
    woodA.Release();
    stone.Release();
    EXPECT_EQ(assets.ReferenceCount("textures/Wood"), 1);
    EXPECT_TRUE(assets.IsCached("textures/Stone")) << "a release alone keeps the asset cached";

    UnloadOperation unload = assets.UnloadUnusedAssets();
    EXPECT_FALSE(unload.IsDone()) << "unloading completes on a later frame";
    Frames(1);
    EXPECT_TRUE(unload.IsDone());
    EXPECT_EQ(unload.DroppedCount(), 1);
    EXPECT_FALSE(assets.IsCached("textures/Stone"));
    EXPECT_TRUE(assets.IsCached("textures/Wood"));
    EXPECT_TRUE(assets.IsCached("templates/Crate"));

    // A copy of the asset kept outside any handle is still a reference.
    std::shared_ptr<Texture> kept = woodB.Result();
    woodB.Release();
    crate.Release();
    Frames(1);
    unload = assets.UnloadUnusedAssets();
    Frames(1);
    // Wood and the template have both been released, but only the template goes: the kept pointer
    // still shares ownership of the texture, so the unload must look beyond the handle count.
    EXPECT_EQ(unload.DroppedCount(), 1);
    EXPECT_TRUE(assets.IsCached("textures/Wood"));
    EXPECT_FALSE(assets.IsCached("templates/Crate"));

    kept.reset();
    unload = assets.UnloadUnusedAssets();
    Frames(1);
    EXPECT_EQ(assets.CachedCount(), 0);
    auto reloaded = assets.LoadAsync<Texture>("textures/Stone");
    EXPECT_FALSE(reloaded.IsDone()) << "an unloaded asset is loaded afresh";
    Frames(3);
    // Wood, stone and the template were loaded once each, and stone a second time after it was
    // dropped, which makes four. The three unload requests were each followed by a tick, so none
    // of them merged.
    EXPECT_EQ(assets.LoaderRuns(), 4);
    EXPECT_EQ(assets.UnloadRuns(), 3);
}

TEST_F(AssetsTest, UnloadRequestsBeforeItRunsShareOneUnloadingThatCanBeAwaited) {
    auto& waiter = holder->AddComponent<Waiter>();
    UnloadOperation first = assets.UnloadUnusedAssets();
    UnloadOperation second = assets.UnloadUnusedAssets();
    // The returned operation is ignored on purpose: a request counts even if nobody keeps it, and
    // it joins the two before it in a single run.
    assets.UnloadUnusedAssets();
    waiter.StartTask(waiter.AwaitUnload(second));
    Frames(1);
    EXPECT_TRUE(first.IsDone());
    EXPECT_EQ(assets.UnloadRuns(), 1);
    Frames(1);
    // The unload is done in frame 1 and the waiting task resumes in frame 2, the same one-frame
    // delay that an awaited load has.
    EXPECT_EQ(waiter.resumedFrame, 2);
    Frames(2);
    EXPECT_EQ(assets.UnloadRuns(), 1) << "nothing unloads unasked";
}

TEST_F(AssetsTest, ReleasingTwiceIsHarmless) {
    auto a = assets.LoadAsync<Texture>("textures/Wood");
    auto b = assets.LoadAsync<Texture>("textures/Wood");
    auto crate = assets.InstantiateAsync("templates/Crate");
    Frames(1);
    LogCapture log;
    a.Release();
    a.Release();
    // Copied after the release, the copy shares the released state. Releasing it must warn and
    // must not take away the reference that b still holds.
    AssetHandle<Texture> copy = a;
    copy.Release();
    EXPECT_EQ(assets.ReferenceCount("textures/Wood"), 1) << "only the first release counts";
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "released twice"));

    crate.Release();
    Frames(1);
    // The repeated release of the crate and the release of an empty handle raise the warnings from
    // two to four. Neither may throw, and the crate must not be destroyed a second time.
    crate.Release();
    AssetHandle<Texture>().Release();
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
    EXPECT_EQ(journal, (Journal{"Crate.OnDestroy"}));
}

TEST_F(AssetsTest, ReleasingAPendingOperationCancelsIt) {
    bool called = false;
    auto handle = assets.LoadAsync<Texture>("textures/Stone");
    handle.OnCompleted([&](const AssetHandle<Texture>&) { called = true; });
    Frames(1);
    // One of stone's three ticks has passed. The handle turns done and invalid together, so code
    // that polls IsDone stops waiting although the completion callback is never called.
    handle.Release();
    EXPECT_TRUE(handle.IsDone()) << "nothing waits for ever on a cancelled operation";
    EXPECT_FALSE(handle.IsValid());
    auto crate = assets.InstantiateAsync("templates/Crate");
    crate.Release();
    // Longer than either request would have needed, so a cancelled one that still ran would show
    // up in the checks below. A loader count of 0 also means the loader had not run during stone's
    // first tick.
    Frames(4);
    EXPECT_FALSE(called);
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_EQ(assets.LoaderRuns(), 0);
    EXPECT_EQ(assets.PendingCount(), 0);
    EXPECT_EQ(engine.FindFirstOfType<Crate>(), nullptr);
}

TEST_F(AssetsTest, AParentDestroyedBeforeInstantiationFailsIt) {
    auto handle = assets.InstantiateAsync("templates/Crate", &holder->GetTransform());
    // Removes the parent at once, between the request and the tick that would have used it. The
    // instantiation must then fail, build no object under another parent, and give back its
    // reference to the template.
    engine.DestroyImmediate(*holder);
    Frames(1);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_NE(handle.Error().find("parent"), std::string::npos);
    EXPECT_EQ(engine.FindFirstOfType<Crate>(), nullptr);
    EXPECT_EQ(assets.ReferenceCount("templates/Crate"), 0);
}

TEST_F(AssetsTest, FullCleanupIsCountedAndGivesBackTemplatesOfInstancesDestroyedElsewhere) {
    auto crate = assets.InstantiateAsync("templates/Crate");
    Frames(1);
    // Destroys the instance without telling its handle. The handle stops returning the object, but
    // its reference to the template stays until FullCleanup finds the instance gone.
    engine.Destroy(*crate.Result());
    Frames(1);
    EXPECT_EQ(crate.Result(), nullptr);
    EXPECT_EQ(assets.ReferenceCount("templates/Crate"), 1);
    assets.FullCleanup();
    EXPECT_EQ(assets.FullCleanupRuns(), 1);
    // Checked without a tick, so the cleanup takes effect inside the call. With the count at 0,
    // the unload that follows can drop the template.
    EXPECT_EQ(assets.ReferenceCount("templates/Crate"), 0);
    UnloadOperation unload = assets.UnloadUnusedAssets();
    Frames(1);
    EXPECT_EQ(unload.DroppedCount(), 1);
    crate.Release(); // the object is already gone: nothing to destroy, no complaint
}

TEST(AssetsLifetime, OperationsPendingWhenTheServiceGoesFailWithoutCallbacks) {
    AssetHandle<Texture> handle;
    bool called = false;
    {
        Engine::Engine engine;
        Assets& assets = Assets::Of(engine);
        assets.Catalogue().Register<Texture>("t", [] { return std::make_shared<Texture>(); });
        handle = assets.LoadAsync<Texture>("t");
        handle.OnCompleted([&](const AssetHandle<Texture>&) { called = true; });
    }
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_FALSE(handle.Error().empty());
    EXPECT_FALSE(called);
}

TEST(AssetCatalogueTest, RegisteringAKeyAgainReplacesItWithAWarning) {
    LogCapture log;
    AssetCatalogue catalogue;
    catalogue.Register<Texture>("k", [] { return std::make_shared<Texture>(Texture{1}); });
    catalogue.Register<Texture>("k", [] { return std::make_shared<Texture>(Texture{2}); });
    EXPECT_EQ(catalogue.Count(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "registered again"));
    // static_pointer_cast makes no runtime check of the type; it is right here because both
    // loaders under this key make a Texture. An id of 2 shows that the second loader took over.
    auto asset = std::static_pointer_cast<Texture>(catalogue.Find("k")->load());
    EXPECT_EQ(asset->id, 2);
    EXPECT_TRUE(catalogue.Remove("k"));
    EXPECT_FALSE(catalogue.Contains("k"));
}
