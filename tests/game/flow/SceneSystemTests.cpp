/*
 * Tests which names count as scenes, in what order loads and unloads happen, and what is announced
 * or called back along the way. A test asks the system for one or more loads, lets frames pass so
 * that the work can finish, and then compares the recorded events, the callbacks and the list of
 * active scenes. SceneLoading prepares a system with one game scene, and SceneNotes listens to the
 * scene events. Settings must be in place before the system's object is activated, and listeners
 * before the frames that do the loading.
 */
#include "LevelFixture.h"

#include "game/framework/events/SceneEvents.h"

using namespace BrindleGames;
using namespace BrindleGames::Scenes;

namespace {

// The three handlers write to one list, so the order between different kinds of event can be
// compared as well as their presence. Registration is by address: the destructor has to take out
// the same three handlers, or the event manager would go on calling a local that is gone.
struct SceneNotes {
    std::vector<std::string> seen;
    void Loaded(const SceneLoadedEvent& e) { seen.push_back("loaded " + e.Scene()->Name()); }
    void GameLoaded(const GameSceneLoadedEvent& e) { seen.push_back("game loaded " + e.Scene()->Name()); }
    void Unloaded(const SceneUnloadedEvent& e) { seen.push_back("unloaded " + e.Scene()->Name()); }
    SceneNotes() {
        EventSystem::EventManager::RegisterHandler<&SceneNotes::Loaded>(this);
        EventSystem::EventManager::RegisterHandler<&SceneNotes::GameLoaded>(this);
        EventSystem::EventManager::RegisterHandler<&SceneNotes::Unloaded>(this);
    }
    ~SceneNotes() {
        EventSystem::EventManager::UnregisterHandler<&SceneNotes::Loaded>(this);
        EventSystem::EventManager::UnregisterHandler<&SceneNotes::GameLoaded>(this);
        EventSystem::EventManager::UnregisterHandler<&SceneNotes::Unloaded>(this);
    }
};

class SceneLoading : public FlowTest::LevelFixture {
protected:
    void SetUp() override {
        Boot();
        SetUpScenes();
        Engine::SceneObject& o = engine->CreateObject("SceneSystem");
        // The object stays inactive while the component is added, so that the system starts with
        // gameScenes already filled in.
        o.SetActive(false);
        system = &o.AddComponent<SceneSystem>();
        system->gameScenes = {{"scenes/Game.json"}};
        o.SetActive(true);
    }
    SceneSystem* system = nullptr;
};

// A scene is known by its whole path or by the bare file name. Half of each does not count:
// "Game.json" lacks the folder and "scenes/Game" lacks the extension.
TEST_F(SceneLoading, ScenesAreKnownByPathOrBareName) {
    for (auto [name, valid] : {std::pair{"scenes/Game.json", true}, std::pair{"Game", true}, std::pair{"Game.json", false},
                               std::pair{"scenes/Game", false}, std::pair{"Nope", false}, std::pair{"", false}}) {
        EXPECT_EQ(system->IsSceneValid(name), valid) << name;
    }
    EXPECT_FALSE(system->IsSceneOpen("Game"));
    // Opened through the engine and not through the system, yet IsSceneOpen must report it, under
    // both forms of the name.
    engine->Scenes().LoadScene("Game", Engine::LoadSceneMode::Additive);
    EXPECT_TRUE(system->IsSceneOpen("Game"));
    EXPECT_TRUE(system->IsSceneOpen("scenes/Game.json"));
}

TEST_F(SceneLoading, AnInvalidSceneIsOnlyAWarningAndItsCompletionNeverRuns) {
    Engine::LogCapture log;
    bool completed = false;
    system->LoadScene("Nope", 0, Windows::LoadingType::None, [&] { completed = true; });
    // The frames give a wrongly queued completion the time to run before its absence is checked.
    Frames(5);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Nope is not a valid scene!"));
    EXPECT_FALSE(completed);
    EXPECT_TRUE(system->ActiveScenes().empty());
}

// A scene that is not in the build, or that its loader refuses, is not a loaded scene: nothing is
// recorded, the completion never runs and the failure does, with a message naming the scene.
TEST_F(SceneLoading, AFailedLoadRunsTheFailureInsteadOfTheCompletion) {
    struct Case {
        const char* scene;
        Engine::LogLevel level;
        const char* message;
    };
    for (const Case c : {Case{"Nope", Engine::LogLevel::Warning, "Nope is not a valid scene!"},
                         Case{"scenes/Game.json", Engine::LogLevel::Error,
                              "Scene 'scenes/Game.json' could not be opened: the game scene is broken"}}) {
        SCOPED_TRACE(c.scene);
        // This loader refuses just the scene named "Game"; its error text must come back at the
        // end of the logged message. "Nope" is turned down earlier, as the different message and
        // level show.
        engine->Scenes().SetLoader([](Engine::Engine&, Engine::Scene& scene, std::string& error) {
            error = "the game scene is broken";
            return scene.Name() != "Game";
        });
        SceneNotes notes;
        Engine::LogCapture log;
        int completions = 0, failures = 0;
        system->LoadScene(
            c.scene, 0, Windows::LoadingType::None, [&] { ++completions; }, [&] { ++failures; });
        Frames(5);
        EXPECT_TRUE(log.Contains(c.level, c.message)) << c.message;
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(system->ActiveScenes().empty());
        EXPECT_TRUE(notes.seen.empty());
        EXPECT_FALSE(system->IsSceneOpen("Game"));
    }
}

// The order is the place the new scene takes in ActiveScenes, and whatever stands at that place or
// after it is closed, last first. With Extra at 0 and Game at 1, loading Boot at 0 unloads Game,
// then Extra, and then loads Boot.
TEST_F(SceneLoading, ALoadAtOrderZeroClosesWhatWasOpenedBeforeLastFirst) {
    SceneNotes notes;
    int completions = 0;
    system->LoadScene("Extra", 0, Windows::LoadingType::None, [&] { ++completions; });
    system->LoadScene("scenes/Game.json", 1, Windows::LoadingType::None, [&] { ++completions; });
    Frames(4);
    EXPECT_EQ(completions, 2);
    // The list keeps each name as it was requested, here once bare and once as a path, while the
    // events carry the scene's own name.
    EXPECT_EQ(system->ActiveScenes(), (std::vector<std::string>{"Extra", "scenes/Game.json"}));
    notes.seen.clear();
    system->LoadScene("Boot", 0, Windows::LoadingType::None, [&] { ++completions; });
    Frames(6);
    EXPECT_EQ(notes.seen, (std::vector<std::string>{"unloaded Game", "unloaded Extra", "loaded Boot"}));
    EXPECT_EQ(system->ActiveScenes(), (std::vector<std::string>{"Boot"}));
    EXPECT_EQ(completions, 3);
}

TEST_F(SceneLoading, ALoadAtOrderOneKeepsTheFirstScene) {
    system->LoadScene("Extra", 0, Windows::LoadingType::None, {});
    system->LoadScene("Game", 1, Windows::LoadingType::None, {});
    Frames(4);
    // Place 0 is below the requested order, so Extra stays; Game at place 1 gives way to Boot.
    system->LoadScene("Boot", 1, Windows::LoadingType::None, {});
    Frames(6);
    EXPECT_EQ(system->ActiveScenes(), (std::vector<std::string>{"Extra", "Boot"}));
    EXPECT_TRUE(system->IsSceneOpen("Extra"));
    EXPECT_FALSE(system->IsSceneOpen("Game"));
}

TEST_F(SceneLoading, AGameSceneIsAnnouncedBeforeTheSceneEvent) {
    SceneNotes notes;
    system->LoadScene("Game", 0, Windows::LoadingType::None, {});
    system->LoadScene("Extra", 1, Windows::LoadingType::None, {});
    Frames(4);
    // Game is listed in gameScenes and so yields two events, the game one first; Extra yields one.
    EXPECT_EQ(notes.seen, (std::vector<std::string>{"game loaded Game", "loaded Game", "loaded Extra"}));
}

TEST_F(SceneLoading, TheLastOpenedSceneBecomesActiveWhenAsked) {
    system->makeLastAdditiveSceneActive = true;
    system->LoadScene("Extra", 0, Windows::LoadingType::None, {});
    Frames(3);
    ASSERT_NE(engine->Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Extra");
}

TEST_F(SceneLoading, ALoadBehindTheCoverBringsItInAndOut) {
    Engine::Component& cover = engine->CreateObject("LoadingWindow").AddComponent<Engine::Component>();
    screens.loadingWindow = &cover;
    bool completed = false;
    system->LoadScene("Extra", 0, Windows::LoadingType::InAndOut, [&] {
        completed = true;
        // Goes into the list that also holds the cover's calls, so that the completion is shown to
        // run between "cover in" and "cover out".
        screens.calls.push_back("loaded");
    });
    Frames(10);
    EXPECT_TRUE(completed);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"cover in", "loaded", "cover out"}));
    EXPECT_FALSE(screens.coverVisible);
}

TEST_F(SceneLoading, PermanentScenesOpenOnTheFirstFrameAndTheBootBarHearsOfTheGameScene) {
    Boot();
    SetUpScenes();
    Engine::SceneObject& o = engine->CreateObject("SceneSystem");
    o.SetActive(false);
    // The test works on this system, not on the member that SetUp filled before the second Boot.
    auto& s = o.AddComponent<SceneSystem>();
    s.gameScenes = {{"scenes/Game.json"}};
    // The missing scene stands first, to show that it neither keeps the next one from opening nor
    // logs a warning.
    s.permanentScenes = {{"scenes/Missing.json"}, {"scenes/Game.json"}};
    o.SetActive(true);
    SceneNotes notes;
    Engine::LogCapture log;
    Frames(3);
    EXPECT_EQ(notes.seen, (std::vector<std::string>{"game loaded Game", "loaded Game"}));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "Missing"));
    EXPECT_TRUE(s.ActiveScenes().empty()); // permanent scenes are not the system's scene orders
}

} // namespace
