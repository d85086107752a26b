/*
 * Drives level loads through the level system and its controllers in a running engine, a few
 * frames at a time, and compares what happened with an exact expected order. The recording parts
 * in the game scene and the level event handlers write to one shared log, while the fake screens
 * keep the cover calls, so a test reads both after its frames have run. A typical test lets the
 * first load finish, clears those logs, requests another load and checks only what that one did.
 * The parameterised part at the end skips the level flow and runs the cover tasks of each loader
 * directly.
 */
#include "LevelFixture.h"

#include "game/flow/GamePlayPoolSystem.h"
#include "game/flow/ILoadingApperable.h"

#include <algorithm>
#include <optional>
#include <tuple>

using namespace BrindleGames;
using namespace BrindleGames::Levels;

namespace {

// Starts each test with the game scene already open and a cover in place, but without a level
// system: the test adds that itself, so it can first close the scene or change the loader.
class LevelLoad : public FlowTest::LevelFixture {
protected:
    // The order matters: the scenes and the cover object need the engine that Boot provides, and
    // the scene loader has to be set before the game scene is opened. Tests that loop over cases
    // call this again to start every case from a new boot.
    void SetUp() override {
        MakeCatalogue(4);
        Boot();
        SetUpScenes();
        engine->Scenes().LoadScene("Game", Engine::LoadSceneMode::Additive);
        Engine::SceneObject& coverObject = engine->CreateObject("LoadingWindow");
        engine->DontDestroyOnLoad(coverObject); // the game scene may close under it
        cover = &coverObject.AddComponent<Engine::Component>();
        screens.loadingWindow = cover;
        notes.emplace(); // after the boot, which starts the bus afresh
    }

    // The log without the frame numbers.
    static std::vector<std::string> What(const std::vector<std::string>& log) {
        // Cuts at the first space only, so "12 spawn L1" becomes "spawn L1" and the space before
        // the level id survives.
        std::vector<std::string> out;
        for (const auto& line : log) {
            out.push_back(line.substr(line.find(' ') + 1));
        }
        return out;
    }
    // Frame of the first entry with exactly this text, or -1 when there is none. The caller
    // compares the whole order first, so two missing steps cannot pass there as having shared a
    // frame.
    static int64_t FrameOf(const std::string& what) {
        for (const auto& line : FlowTest::PartLog()) {
            if (line.substr(line.find(' ') + 1) == what) {
                return std::stoll(line.substr(0, line.find(' ')));
            }
        }
        return -1;
    }
    // Keeps only the calls that begin with "cover"; the fake screens record other requests in the
    // same list, such as the tutorial.
    std::vector<std::string> CoverCalls() const {
        std::vector<std::string> out;
        for (const auto& c : screens.calls) {
            if (c.rfind("cover", 0) == 0) {
                out.push_back(c);
            }
        }
        return out;
    }

    Engine::Component* cover = nullptr;
    // Optional because the handlers can only be registered once Boot has run. Calling emplace
    // again destroys the old notes first, which unregisters them, so a repeated SetUp never leaves
    // two sets writing to the log.
    std::optional<FlowTest::LevelEventNotes> notes;
};

// The frame numbers are part of the expectation here: unloading and spawning share frame 2, then
// manager, rig and the loaded event take frames 3, 4 and 5. No clearing steps appear because no
// level was built before.
TEST_F(LevelLoad, TheFirstLevelIsBuiltOneStepAFrameWithoutTheCoverComingIn) {
    LevelSystem& system = AddLevelSystem();
    Frames(8);
    // The scene system asks for the level at the end of its first frame.
    EXPECT_EQ(FlowTest::PartLog(),
              (std::vector<std::string>{"2 LevelUnloaded", "2 spawn L1", "3 manager L1", "4 rig", "5 LevelLoaded L1"}));
    EXPECT_EQ(CoverCalls(), (std::vector<std::string>{"cover out"}));
    EXPECT_EQ(system.PreviousLevelController(), nullptr);
    // The first-open flag is kept per controller class. Loading L1 used up the default
    // controller's, while the bonus controller's is still set, which is why a later first bonus
    // level also loads without the cover coming in.
    EXPECT_FALSE(DefaultLevelController::SessionFirstOpen());
    EXPECT_TRUE(BonusLevelController::SessionFirstOpen());
}

TEST_F(LevelLoad, ARetryClearsAndRebuildsWithTheSameControllerBehindTheCover) {
    LevelSystem& system = AddLevelSystem();
    AddStateSystem();
    Frames(8);
    FlowTest::PartLog().clear();
    screens.calls.clear();
    system.ConfigureAndLoadLevel();
    // Checked before any frame runs: the controllers are chosen inside the request itself, and a
    // retry makes the same one both previous and current.
    EXPECT_EQ(system.PreviousLevelController(), system.CurrentLevelController());
    Frames(12);
    EXPECT_EQ(What(FlowTest::PartLog()), (std::vector<std::string>{"despawn", "manager off", "rig off", "LevelUnloaded",
                                                                  "spawn L1", "manager L1", "rig", "LevelLoaded L1"}));
    // The clearing happens in one frame, once the cover is up.
    EXPECT_EQ(FrameOf("despawn"), FrameOf("rig off"));
    // With the spawn on frame f, the manager follows on f+1, the rig on f+2 and the loaded event
    // on f+3, the same pace as the first load.
    EXPECT_EQ(FrameOf("manager L1"), FrameOf("spawn L1") + 1);
    EXPECT_EQ(FrameOf("rig"), FrameOf("spawn L1") + 2);
    EXPECT_EQ(FrameOf("LevelLoaded L1"), FrameOf("spawn L1") + 3);
    EXPECT_EQ(CoverCalls(), (std::vector<std::string>{"cover in", "cover out"}));
    EXPECT_TRUE(Brindle::GetSystem<GameStates::GameStateSystem>()->CurrentGameState()->IsStateActive());
    EXPECT_EQ(std::string(GameStates::GameStateClasses().NameOf(
                  typeid(*Brindle::GetSystem<GameStates::GameStateSystem>()->CurrentGameState()))),
              "BrindleGames.GameStates.GameReadyState");
}

TEST_F(LevelLoad, SwitchingToABonusLevelClearsWithTheDefaultControllerAndBuildsNothing) {
    LevelSystem& system = AddLevelSystem();
    Frames(8);
    FlowTest::PartLog().clear();
    screens.calls.clear();
    // Entry 2 is B2, the only bonus level in the catalogue. The parts still hold L1, so the
    // outgoing default controller has to clear them before the bonus level is announced.
    system.SetLevelIndex(2);
    system.ConfigureAndLoadLevel();
    Frames(10);
    EXPECT_EQ(What(FlowTest::PartLog()),
              (std::vector<std::string>{"despawn", "manager off", "rig off", "LevelUnloaded", "LevelLoaded B2"}));
    // The bonus controller's first load brings no cover in.
    EXPECT_EQ(CoverCalls(), (std::vector<std::string>{"cover out"}));
}

TEST_F(LevelLoad, TheGameSceneIsOpenedWhenItIsNotOpenYet) {
    engine->Scenes().UnloadSceneAsync("Game");
    // The unload is asynchronous and needs a frame before the scene is really gone.
    Frames(1);
    ASSERT_EQ(engine->Scenes().GetSceneByName("Game"), nullptr);
    AddLevelSystem();
    Frames(10);
    EXPECT_NE(engine->Scenes().GetSceneByName("Game"), nullptr);
    EXPECT_EQ(What(FlowTest::PartLog()),
              (std::vector<std::string>{"LevelUnloaded", "spawn L1", "manager L1", "rig", "LevelLoaded L1"}));
    // The scene system lists its open scenes by path, whereas the engine is asked for them by
    // name.
    EXPECT_EQ(sceneSystem->ActiveScenes(), (std::vector<std::string>{"scenes/Game.json"}));
}

// The parts of a closed game scene have gone with it: the reopened scene's own parts build the level.
TEST_F(LevelLoad, AReopenedGameSceneBuildsWithItsOwnParts) {
    // The systems live outside the game scene, which the first load opens.
    engine->Scenes().UnloadSceneAsync("Game");
    Frames(1);
    // Added while the scene is closed, so the controllers meet their first set of parts only when
    // the load opens it.
    LevelSystem& system = AddLevelSystem();
    Frames(10);
    ASSERT_NE(engine->Scenes().GetSceneByName("Game"), nullptr);
    engine->Scenes().UnloadSceneAsync("Game");
    Frames(1);
    ASSERT_EQ(engine->Scenes().GetSceneByName("Game"), nullptr);
    FlowTest::PartLog().clear();
    system.ConfigureAndLoadLevel();
    Frames(12);
    EXPECT_NE(engine->Scenes().GetSceneByName("Game"), nullptr);
    // LevelUnloaded is still sent, but without "despawn", "manager off" or "rig off": the parts
    // that would have been cleared went away with the old scene.
    EXPECT_EQ(What(FlowTest::PartLog()),
              (std::vector<std::string>{"LevelUnloaded", "spawn L1", "manager L1", "rig", "LevelLoaded L1"}));
}

// A game scene that cannot be opened is a load that failed: no level is claimed, the error names
// the level and the scene, and the next request tries again.
TEST_F(LevelLoad, AGameSceneThatCannotBeOpenedLoadsNoLevel) {
    engine->Scenes().UnloadSceneAsync("Game");
    Frames(1);
    // Held by reference in the loader below, so changing it later repairs the scene without
    // setting a new loader.
    bool broken = true;
    engine->Scenes().SetLoader([&broken](Engine::Engine& e, Engine::Scene& scene, std::string& error) {
        if (scene.Name() == "Game" && broken) {
            error = "broken";
            return false;
        }
        // Once repaired, the scene holds a spawner only, so the second load logs no manager or rig
        // step and must still finish.
        if (scene.Name() == "Game") {
            Engine::SceneObject& parts = e.CreateObject("Parts", scene);
            parts.AddComponent<FlowTest::RecordingSpawner>();
        }
        return true;
    });
    Engine::LogCapture log;
    LevelSystem& system = AddLevelSystem();
    AddStateSystem();
    Frames(10);
    // The unloaded event goes out before the scene is tried, so it is the one entry a failed load
    // leaves.
    EXPECT_EQ(What(FlowTest::PartLog()), (std::vector<std::string>{"LevelUnloaded"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Scene 'scenes/Game.json' could not be opened"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Level 'L1' is not loaded: its game scene 'scenes/Game.json' could not be opened."));
    // Without a loaded event the game does not move on to the ready state.
    EXPECT_TRUE(Brindle::GetSystem<GameStates::GameStateSystem>()->IsGameInitialState());
    ASSERT_NE(system.CurrentLevelController(), nullptr);
    // The failed load has to give up its loading mark, or the next request would be turned away as
    // coming during a load.
    EXPECT_FALSE(system.CurrentLevelController()->IsLoading());
    // The cover is taken out even though nothing was loaded; otherwise the player would be left
    // behind it.
    EXPECT_EQ(CoverCalls(), (std::vector<std::string>{"cover out"}));

    broken = false;
    FlowTest::PartLog().clear();
    system.ConfigureAndLoadLevel();
    Frames(12);
    EXPECT_EQ(What(FlowTest::PartLog()), (std::vector<std::string>{"LevelUnloaded", "spawn L1", "LevelLoaded L1"}));
}

// Only one load runs at a time: a second request while one is under way, for the same level or
// another controller's, builds nothing more.
TEST_F(LevelLoad, ASecondRequestDuringALoadIsIgnored) {
    // Entry 1 repeats the level being loaded and its default controller; entry 2 is B2, which
    // belongs to the bonus controller. The lock therefore has to hold across controllers, not just
    // within one.
    for (int second : {1, 2}) {
        SCOPED_TRACE("second request for entry " + std::to_string(second));
        SetUp();
        LevelSystem& system = AddLevelSystem();
        Frames(8);
        FlowTest::PartLog().clear();
        Engine::LogCapture log;
        system.ConfigureAndLoadLevel();
        // Changes the stored number while L1 is loading. The running load keeps the level it
        // started with, so the log below still ends with L1 in both cases.
        system.SetLevelIndex(second);
        system.ConfigureAndLoadLevel();
        Frames(3);
        system.ConfigureAndLoadLevel(); // still under way
        Frames(12);
        EXPECT_EQ(What(FlowTest::PartLog()), (std::vector<std::string>{"despawn", "manager off", "rig off",
                                                                      "LevelUnloaded", "spawn L1", "manager L1", "rig",
                                                                      "LevelLoaded L1"}));
        // One warning for each refused request: the one made straight after the first and the one
        // three frames later.
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "A level is still loading"));
        // Once it is done, the next request loads again.
        system.SetLevelIndex(1);
        FlowTest::PartLog().clear();
        system.ConfigureAndLoadLevel();
        Frames(12);
        EXPECT_EQ(What(FlowTest::PartLog()), (std::vector<std::string>{"despawn", "manager off", "rig off",
                                                                      "LevelUnloaded", "spawn L1", "manager L1", "rig",
                                                                      "LevelLoaded L1"}));
    }
}

// A part that throws while a level is cleared or built is logged with the part named; the others
// go on, the level is announced and the cover goes, so the game reaches the ready state.
TEST_F(LevelLoad, APartThatThrowsDoesNotHoldTheGameUnderTheCover) {
    struct Case {
        const char* step;
        const char* part;
    };
    // A step name matches its own text or that text followed by a level id, so "manager" breaks
    // "manager L1" but leaves "manager off" alone. Each case thus breaks exactly one of the six
    // steps.
    for (const Case c : {Case{"spawn", "RecordingSpawner.Spawn"}, Case{"manager", "RecordingManager.Initialize"},
                         Case{"rig", "RecordingRig.Initialize"}, Case{"despawn", "RecordingSpawner.Desapwn"},
                         Case{"manager off", "RecordingManager.DeInitialize"},
                         Case{"rig off", "RecordingRig.DeInitialize"}}) {
        SCOPED_TRACE(c.step);
        SetUp();
        LevelSystem& system = AddLevelSystem();
        AddStateSystem();
        Frames(8);
        FlowTest::PartLog().clear();
        screens.calls.clear();
        // Set only after the first load has finished, so that a complete level exists to be
        // cleared and rebuilt with the broken step.
        FlowTest::ThrowingStep() = c.step;
        Engine::LogCapture log;
        system.ConfigureAndLoadLevel();
        Frames(14);
        // Cleared before the next case boots, whose first load must run without a failure.
        FlowTest::ThrowingStep().clear();
        // A step is logged before it throws, so the broken one is listed too and the expected
        // order equals that of an undisturbed retry.
        EXPECT_EQ(What(FlowTest::PartLog()), (std::vector<std::string>{"despawn", "manager off", "rig off",
                                                                      "LevelUnloaded", "spawn L1", "manager L1", "rig",
                                                                      "LevelLoaded L1"}));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "broke"));
        // Two records are expected: the exception with its own text, and an error naming the class
        // and method that threw.
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.part)) << c.part;
        EXPECT_EQ(CoverCalls(), (std::vector<std::string>{"cover in", "cover out"}));
        EXPECT_FALSE(screens.coverVisible);
        EXPECT_FALSE(system.CurrentLevelController()->IsLoading());
        EXPECT_EQ(std::string(GameStates::GameStateClasses().NameOf(
                      typeid(*Brindle::GetSystem<GameStates::GameStateSystem>()->CurrentGameState()))),
                  "BrindleGames.GameStates.GameReadyState");
    }
}

TEST_F(LevelLoad, PoolsAreSweptWithTheLevel) {
    struct Sweep final : public Engine::Component, public GamePlay::Pools::IDespawnablePoolController {
        int sweeps = 0;
        void DespawnAll() override { Note(); }
        void Note() {
            ++sweeps;
            FlowTest::Note("pools");
        }
    };
    LevelSystem& system = AddLevelSystem();
    Frames(8);
    // Registered after the first load, so the retry below is the only load that can sweep it.
    auto& sweep = engine->CreateObject("Pool").AddComponent<Sweep>();
    Brindle::GetSystem<GamePlay::Pools::GamePlayPoolSystem>()->AddToPool(sweep);
    FlowTest::PartLog().clear();
    system.ConfigureAndLoadLevel();
    Frames(12);
    // Index 2 follows "despawn" at 0 and "manager off" at 1, and comes before "rig off" at 3.
    EXPECT_EQ(What(FlowTest::PartLog()).at(2), "pools"); // after the managers, before the rig
    EXPECT_EQ(sweep.sweeps, 1);
}

} // namespace

namespace {

// Which loading types bring the cover in and take it out, and that each half waits for its fade:
// the same for every part that loads behind the cover, reached through the cover contract.
struct CoverCase {
    // The loading type handed to both halves, with whether each half should act on the cover.
    Windows::LoadingType type;
    bool comesIn;
    bool goesOut;
};
enum class Loader { DefaultLevelController, BonusLevelController, SceneSystem };

class LoadingCoverContract : public FlowTest::LevelFixture,
                             public testing::WithParamInterface<std::tuple<CoverCase, Loader>> {
protected:
    // Returns the chosen loader as the shared interface. AddLevelSystem must have run, since it
    // creates the two controllers and sets the scene system pointer.
    Windows::ILoadingApperable& Implementer() {
        Engine::Engine& e = *engine;
        switch (std::get<1>(GetParam())) {
        case Loader::DefaultLevelController:
            return *e.FindFirstOfType<DefaultLevelController>();
        case Loader::BonusLevelController:
            return *e.FindFirstOfType<BonusLevelController>();
        case Loader::SceneSystem:
            break;
        }
        return *sceneSystem;
    }
};

TEST_P(LoadingCoverContract, OnlyTheNamedHalvesTouchTheCoverAndEachWaitsForIt) {
    const CoverCase c = std::get<0>(GetParam());
    MakeCatalogue(4);
    Boot();
    SetUpScenes();
    AddLevelSystem();
    Frames(8); // the first level's own load is done
    // Whatever the first load asked of the screens must not count in the comparison of calls at
    // the end.
    screens.calls.clear();
    screens.coverVisible = false;
    Windows::ILoadingApperable& loader = Implementer();
    auto& host = engine->CreateObject("Host").AddComponent<Engine::Component>();
    auto& cover = engine->CreateObject("LoadingWindow").AddComponent<Engine::Component>();
    Engine::TaskHandle in = host.StartTask(loader.AppearLoadingWindow(&cover, c.type));
    // Starting a task runs it up to its first wait, so a half that has to fade is still running
    // here, and one that has nothing to do has already ended.
    EXPECT_EQ(in.IsRunning(), c.comesIn) << "waits until the cover is visible";
    Frames(2);
    EXPECT_FALSE(in.IsRunning());
    EXPECT_EQ(screens.coverVisible, c.comesIn);
    // Set by hand so that the second half starts from a visible cover even for types that never
    // bring it in. With OutOnly the cover stays hidden above, is made visible here, and ends
    // hidden with "cover out" as the only call.
    screens.coverVisible = true;
    Engine::TaskHandle out = host.StartTask(loader.DisappearLoadingWindow(&cover, c.type));
    EXPECT_EQ(out.IsRunning(), c.goesOut);
    Frames(2);
    EXPECT_FALSE(out.IsRunning());
    EXPECT_EQ(screens.coverVisible, !c.goesOut);
    std::vector<std::string> expected;
    if (c.comesIn) {
        expected.push_back("cover in");
    }
    if (c.goesOut) {
        expected.push_back("cover out");
    }
    EXPECT_EQ(screens.calls, expected);
    // No cover: nothing to wait for.
    EXPECT_FALSE(host.StartTask(loader.AppearLoadingWindow(nullptr, Windows::LoadingType::InAndOut)).IsRunning());
    EXPECT_FALSE(host.StartTask(loader.DisappearLoadingWindow(nullptr, Windows::LoadingType::InAndOut)).IsRunning());
}

// Four loading types with three loaders give twelve tests, so a loader that treats one type
// differently fails on its own.
INSTANTIATE_TEST_SUITE_P(Types, LoadingCoverContract,
                         testing::Combine(testing::Values(CoverCase{Windows::LoadingType::InAndOut, true, true},
                                                          CoverCase{Windows::LoadingType::InOnly, true, false},
                                                          CoverCase{Windows::LoadingType::OutOnly, false, true},
                                                          CoverCase{Windows::LoadingType::None, false, false}),
                                          testing::Values(Loader::DefaultLevelController,
                                                          Loader::BonusLevelController, Loader::SceneSystem)));

} // namespace
