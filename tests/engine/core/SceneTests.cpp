/*
 * Drives scene loading and unloading through the engine and checks the order in which things
 * happen. The loader, the recorder component on each scene's root and the load and unload
 * callbacks write to one shared journal. A test acts, takes the journal and compares its lines, or
 * looks at scene counts, the active scene and object references. Asynchronous requests take effect
 * only in a later tick, while a plain load is done when it returns.
 */
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace EngineTests;

namespace {

// Scenes are built by a loader; this one makes a root named after the scene with a recorder on it.
class Scenes : public testing::Test {
protected:
    Journal journal; // outlives the engine, whose shutdown still runs hooks
    Engine::Engine engine;

    void SetUp() override {
        // A scene's position here is its build index, so Game is 1. The loader goes by name and
        // opens no file, so the path of Bad is free.
        engine.Scenes().SetBuildScenes({{"Boot", "scenes/Boot.json"}, {"Game", "scenes/Game.json"}, {"Bad", "x"}});
        engine.Scenes().SetLoader([this](Engine::Engine& e, Scene& scene, std::string& error) {
            if (scene.Name() == "Bad") {
                error = "broken on purpose";
                return false;
            }
            // The target scene is passed explicitly, because during an additive load another scene
            // is the active one.
            SceneObject& root = e.CreateObject(scene.Name() + "Root", scene);
            root.AddComponent<Recorder>(journal, scene.Name());
            // This line comes after the component is added yet is expected ahead of Awake, so
            // hooks must wait until the loader returns.
            journal.push_back(scene.Name() + " built");
            return true;
        });
        engine.Scenes().sceneLoaded.push_back(
            [this](Scene& s, LoadSceneMode) { journal.push_back("loaded " + s.Name()); });
        engine.Scenes().sceneUnloaded.push_back([this](Scene& s) { journal.push_back("unloaded " + s.Name()); });
    }
    // Empties the journal as it returns it, so each comparison sees only what happened since the
    // last one.
    Journal Take() { return std::exchange(journal, {}); }
};

} // namespace

TEST_F(Scenes, AdditiveLoadsKeepEarlierScenesAndTheFirstStaysActive) {
    ASSERT_NE(engine.Scenes().LoadScene("Boot"), nullptr);
    EXPECT_EQ(Take(), (Journal{"Boot built", "Boot.Awake", "Boot.OnEnable", "loaded Boot"}));
    auto op = engine.Scenes().LoadSceneAsync("scenes/Game.json", LoadSceneMode::Additive);
    bool completed = false;
    op->OnCompleted([&](AsyncOperation&) { completed = true; });
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine.Scenes().SceneCount(), 1);
    engine.Tick(0.02f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->Progress(), 1.f);
    ASSERT_EQ(engine.Scenes().SceneCount(), 2);
    EXPECT_EQ(engine.Scenes().GetSceneAt(1).Name(), "Game");
    EXPECT_EQ(engine.Scenes().GetSceneAt(1).BuildIndex(), 1);
    EXPECT_EQ(engine.Scenes().GetSceneAt(1).Path(), "scenes/Game.json");
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Boot");
    // Counts the build list, not the open scenes, so Bad is included without ever being loaded.
    EXPECT_EQ(engine.Scenes().SceneCountInBuild(), 3);
}

TEST_F(Scenes, UnloadingIsAsynchronousAndDestroysTheScenesObjects) {
    engine.Scenes().LoadScene("Boot");
    engine.Scenes().LoadScene("Game", LoadSceneMode::Additive);
    Ref<SceneObject> gameRoot(engine.Find("GameRoot"));
    // One frame runs and its lines are dropped, so the journal compared below starts at the unload
    // request.
    engine.Tick(0.02f);
    Take();
    auto op = engine.Scenes().UnloadSceneAsync("Game");
    EXPECT_TRUE(gameRoot);
    engine.Tick(0.02f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(gameRoot);
    Journal j = Take();
    EXPECT_EQ(std::vector<std::string>(j.begin(), j.begin() + 3),
              (Journal{"Game.OnDisable", "Game.OnDestroy", "unloaded Game"}));
    EXPECT_EQ(engine.Scenes().SceneCount(), 1);
}

TEST_F(Scenes, SingleModeClosesOthersButPersistentObjectsSurvive) {
    engine.Scenes().LoadScene("Boot");
    // The keeper is made while Boot is active and would close with it if it were not marked to
    // persist.
    SceneObject& keeper = engine.CreateObject("Keeper");
    engine.DontDestroyOnLoad(keeper);
    Ref<SceneObject> keeperRef(keeper);
    Ref<SceneObject> bootRoot(engine.Find("BootRoot"));
    engine.Scenes().LoadScene("Game", LoadSceneMode::Single);
    EXPECT_FALSE(bootRoot);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(engine.Scenes().SceneCount(), 1);
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Game");
    EXPECT_EQ(engine.CreateObject("New").GetScene()->Name(), "Game") << "new objects go to the active scene";
}

TEST_F(Scenes, UnknownAndFailingScenesAreReportedAndLeaveNothingBehind) {
    LogCapture log;
    EXPECT_EQ(engine.Scenes().LoadScene("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Nowhere' is not in the build list"));
    EXPECT_EQ(engine.Scenes().LoadScene("Bad", LoadSceneMode::Additive), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken on purpose"));
    // An unknown name still yields an operation, which ends as failed, so code polling IsDone does
    // not wait forever.
    auto op = engine.Scenes().LoadSceneAsync("Nowhere");
    engine.Tick(0.02f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(engine.Scenes().SceneCount(), 0);
    EXPECT_EQ(engine.Scenes().BuildScene(9), nullptr);
}
