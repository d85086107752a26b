/*
 * Drives runner sessions from their options through Boot and Run, then checks the result, the
 * trace, the state log and the captured log. The fixture's tests write a tiny content folder, and
 * its Install hook registers a probe that turns pointer input and pauses into trace events. The
 * later tests use the game's own content, or a temporary copy with one file replaced. The
 * installer has to be set before Boot, and Boot has to succeed before Run. A setup that is refused
 * makes Boot return false with an error text, while a failure after boot shows in the exit code
 * and message of the run.
 */
#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/InputScript.h"
#include "engine/storage/DataFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace Runner;

namespace {

// Records what the pointer did each frame, as a trace event, so the test can read it off the trace.
class PointerProbe : public Engine::Component {
public:
    // The probe is created from its type name in a scene file, so no test can hand it a session
    // directly. Install sets this pointer instead, and the session installed last receives the
    // events. Tests with several sessions therefore finish one before they boot the next.
    static Session* session;
    void Update() override {
        for (const Engine::PointerEvent& e : GetEngine().Input().events) {
            // Whatever is neither Down nor Up is recorded as a move.
            const char* phase = e.phase == Engine::PointerPhase::Down ? "Down"
                                : e.phase == Engine::PointerPhase::Up ? "Up"
                                                                      : "Move";
            // Only x is kept, cut to a whole number: a press at [100, 50] becomes the event
            // "PointerDown" with payload "100".
            session->RecordEvent(std::string("Pointer") + phase,
                                 std::to_string(static_cast<int>(e.position.x)));
        }
    }
    void OnApplicationPause(bool paused) override { session->RecordEvent(paused ? "Paused" : "Resumed", ""); }
};
Session* PointerProbe::session = nullptr;

// Loads a second scene a few frames in, as the game loads its game scene after the boot scene.
class SceneOpener : public Engine::Component {
public:
    // Filled from the "fields" object of the scene file, through the Field call in Install.
    std::string scene;
    int frames = 0;
    void Update() override {
        // Equality makes the load happen once, on the third update, although the counter runs on.
        // By then the first scene is already running, so a broken second scene cannot show up as a
        // plain boot error.
        if (++frames == 3) {
            GetEngine().Scenes().LoadScene(scene, Engine::LoadSceneMode::Additive);
        }
    }
};

// A small content folder of its own, so the test does not depend on the game's content.
class RunnerSession : public testing::Test {
protected:
    // The process id and the test name keep tests that run at the same time, in one process or
    // several, out of each other's folders.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("bagdash-runner-test-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());

    // Lays down the least a session needs here: a build list with one scene, and that scene
    // holding the probe. A test may overwrite either file before it boots.
    void SetUp() override {
        std::filesystem::create_directories(root / "scenes");
        Write("scenes/build.json", R"({"scenes": [{"name": "Probe", "path": "scenes/Probe.json"}]})");
        Write("scenes/Probe.json",
              R"({"objects": [{"name": "Probe", "components": [{"type": "PointerProbe"}]}]})");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream is a temporary, so the file is closed and complete when the statement ends.
    // Writing the same name again replaces the old text. The parent folder must exist already,
    // which is why SetUp creates "scenes" first.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
    Options MakeOptions() {
        Options o;
        o.contentDir = root.string();
        return o;
    }
    // Static, so it can be passed to SetInstaller as a plain function. It cannot fail, so the
    // error text stays unused.
    static bool Install(Session& s, std::string&) {
        PointerProbe::session = &s;
        s.Components().Register<PointerProbe>("PointerProbe");
        // Naming the field here is what lets a scene file set which scene the opener loads.
        s.Components().Register<SceneOpener>("SceneOpener").Field("scene", &SceneOpener::scene);
        return true;
    }
};

} // namespace

// Mixes the two ways a script can place an action, by frame and by time, and follows them into the
// trace in memory and on disk.
TEST_F(RunnerSession, PlaysTheInputScriptAndWritesTheTrace) {
    Write("script.json", R"({"events": [{"frame": 2, "press": [100, 50]}, {"frame": 3, "move": [150, 50]},
                                       {"time": 0.1, "release": true}, {"frame": 8, "pause": true}]})");
    Options o = MakeOptions();
    o.inputScript = (root / "script.json").string();
    o.tracePath = (root / "trace.jsonl").string();
    o.frames = 10;
    o.frameTime = 0.02f;
    Session s(o);
    s.SetInstaller(Install);
    std::string error;
    ASSERT_TRUE(s.Boot(error)) << error;
    Result r = s.Run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.frames, 10);
    // Ten frames of 0.02 s at normal speed make 0.2 s.
    EXPECT_NEAR(r.gameTime, 0.2, 1e-5);

    std::vector<std::string> seen;
    for (const TraceEntry& e : s.Trace().Events()) {
        seen.push_back(std::to_string(e.frame) + " " + e.event + " " + e.payload);
    }
    // The release at 0.1 s falls in frame 5, since 0.1 / 0.02 = 5, and it has no position of its
    // own, so it reports the last x, 150. The pause written for frame 8 is recorded while the
    // trace still counts frame 7. Its payload is empty, which leaves the space at the end.
    EXPECT_EQ(seen, (std::vector<std::string>{"2 PointerDown 100", "3 PointerMove 150", "5 PointerUp 150",
                                              "7 Paused "}));
    // The session is still alive here, so the first line has to reach the file by the end of Run
    // and not only when the session is destroyed.
    std::ifstream trace(o.tracePath);
    std::string firstLine;
    std::getline(trace, firstLine);
    EXPECT_EQ(nlohmann::json::parse(firstLine)["event"], "PointerDown");
}

// Each line carries the game time, which the time scale slows, and the frame clock, which input
// scripts count: a script action written at a line's clock lands in that line's frame.
TEST_F(RunnerSession, TraceLinesCarryTheGameTimeAndTheFrameClockOfScripts) {
    Write("script.json", R"({"events": [{"frame": 6, "press": [100, 50]}]})");
    Options o = MakeOptions();
    o.inputScript = (root / "script.json").string();
    o.tracePath = (root / "trace.jsonl").string();
    o.frames = 10;
    o.frameTime = 0.02f;
    // Carries the clock of the press out of the block below, to be written into the second script.
    double pressedAt = -1.0;
    {
        // The block ends the first session before its trace file is read back and before the
        // replay boots.
        Session s(o);
        s.SetInstaller(Install);
        std::string error;
        ASSERT_TRUE(s.Boot(error)) << error;
        // Set after Boot, because the engine's time is changed here on the running session and not
        // through the options.
        s.GetEngine().GetTime().timeScale = 0.5f; // the game slowed, as the turn tutorial does
        s.Run();
        const int down = s.Trace().Find("PointerDown");
        // Find gives -1 when the event is absent, so this has to hold before the result is used as
        // an index.
        ASSERT_GE(down, 0);
        const TraceEntry& e = s.Trace().Events()[static_cast<size_t>(down)];
        EXPECT_EQ(e.frame, 6);
        // Frame 6 at 0.02 s a frame is 0.12 on the frame clock, and half of that, 0.06, in game
        // time at a time scale of 0.5.
        EXPECT_NEAR(e.clock, 0.12, 1e-6);
        EXPECT_NEAR(e.time, 0.06, 1e-6);
        pressedAt = e.clock;
    }
    std::ifstream trace(o.tracePath);
    std::string line;
    std::getline(trace, line);
    const auto written = nlohmann::json::parse(line);
    EXPECT_EQ(written["event"], "PointerDown");
    EXPECT_NEAR(written["clock"].get<double>(), 0.12, 1e-6);
    EXPECT_NEAR(written["time"].get<double>(), 0.06, 1e-6);

    // std::to_string writes six decimals, so the clock goes into the script as 0.120000, close
    // enough to land on the same frame.
    Write("replay.json", R"({"events": [{"time": )" + std::to_string(pressedAt) + R"(, "press": [100, 50]}]})");
    o.inputScript = (root / "replay.json").string();
    o.tracePath.clear();
    Session replay(o);
    replay.SetInstaller(Install);
    std::string error;
    ASSERT_TRUE(replay.Boot(error)) << error;
    // The same slowdown as before gives the check its meaning: a script counting game time would
    // reach 0.12 only at frame 12, as each frame adds 0.01.
    replay.GetEngine().GetTime().timeScale = 0.5f;
    replay.Run();
    const int down = replay.Trace().Find("PointerDown");
    ASSERT_GE(down, 0);
    EXPECT_EQ(replay.Trace().Events()[static_cast<size_t>(down)].frame, 6);
}

// Covers three ends of a run that waits for an event: it comes, the frame limit runs out, or the
// script quits first.
TEST_F(RunnerSession, StopsAtAnEventOrGivesUpWithExitCodeTwo) {
    Write("script.json", R"({"events": [{"frame": 4, "press": [1, 1]}]})");
    Options o = MakeOptions();
    o.inputScript = (root / "script.json").string();
    o.untilEvent = "PointerDown";
    Session s(o);
    s.SetInstaller(Install);
    std::string error;
    ASSERT_TRUE(s.Boot(error)) << error;
    Result r = s.Run();
    EXPECT_TRUE(r.conditionMet);
    // The frame in which the event arrives is counted and is the last one played.
    EXPECT_EQ(r.frames, 4);

    Options never = MakeOptions();
    never.untilEvent = "PointerDown";
    // No script is given, so the event cannot come, and this limit is what ends the run.
    never.maxFrames = 30;
    Session idle(never);
    idle.SetInstaller(Install);
    ASSERT_TRUE(idle.Boot(error)) << error;
    Result timedOut = idle.Run();
    EXPECT_EQ(timedOut.exitCode, 2);
    EXPECT_FALSE(timedOut.conditionMet);

    // Quitting before the awaited event is the same unmet condition, not a finished run.
    Write("quits.json", R"({"events": [{"frame": 3, "quit": true}, {"frame": 6, "press": [1, 1]}]})");
    Options quitsFirst = MakeOptions();
    quitsFirst.inputScript = (root / "quits.json").string();
    quitsFirst.untilEvent = "PointerDown";
    Session quitter(quitsFirst);
    quitter.SetInstaller(Install);
    ASSERT_TRUE(quitter.Boot(error)) << error;
    // The quit in frame 3 ends the run before the press in frame 6 that would have met the
    // condition.
    Result quitEarly = quitter.Run();
    EXPECT_EQ(quitEarly.exitCode, 2) << quitEarly.message;
    EXPECT_FALSE(quitEarly.conditionMet);
}

// Each row spoils one thing, and Boot has to refuse it with a text that points at the cause.
TEST_F(RunnerSession, BadSetupIsOneClearError) {
    struct Case {
        std::string content;
        std::string script;
        std::string scene;
        std::string expected;
        // The default lets the rows that do not care about the data folder leave it out.
        std::string data = {};
    };
    // An event with a frame but no action, which the script reader reports by its place,
    // /events/0.
    Write("broken.json", "{ \"events\": [ { \"frame\": 1 } ] }");
    // Another copy of the game running on the folder given with --data.
    const Engine::DataFolder held = Engine::DataFolder::AtPath(root / "held");
    // The folder stays held until the test ends, so it is still in use when the last row tries to
    // open it. Without this check that row could fail for another reason.
    ASSERT_TRUE(held.IsReady()) << held.Error();
    // What is not a script file is refused at once with the file named: a folder, a file far too big
    // (sparse, so it costs no disk), a FIFO nobody writes to (reading it would wait for ever) and a
    // device that never ends.
    std::filesystem::create_directories(root / "folder.json");
    std::ofstream(root / "huge.json").close();
    // One byte over the limit: the 67108865 in the table below is 64 * 1024 * 1024 + 1, so
    // changing MaxScriptBytes means changing that text too.
    std::filesystem::resize_file(root / "huge.json", Engine::MaxScriptBytes + 1);
    ASSERT_EQ(::mkfifo((root / "fifo.json").c_str(), 0600), 0);
    const Case cases[] = {
        {"/nonexistent/content", "", "", "content folder '/nonexistent/content' does not exist"},
        {root.string(), (root / "missing.json").string(), "", "missing.json: cannot be opened"},
        {root.string(), (root / "folder.json").string(), "", "folder.json': not a regular file"},
        {root.string(), (root / "huge.json").string(), "", "huge.json: cannot be read: 67108865 bytes"},
        {root.string(), (root / "fifo.json").string(), "", "fifo.json': not a regular file"},
        {root.string(), "/dev/zero", "", "'/dev/zero': not a regular file"},
        {root.string(), (root / "broken.json").string(), "", "/events/0: expected exactly one of press"},
        {root.string(), "", "Elsewhere", "scene 'Elsewhere' could not be loaded"},
        {root.string(), "", "", "in use by another running copy of the game", (root / "held").string()},
    };
    for (const Case& c : cases) {
        Options o = MakeOptions();
        o.contentDir = c.content;
        o.inputScript = c.script;
        o.scene = c.scene;
        o.dataDir = c.data;
        Session s(o);
        s.SetInstaller(Install);
        // Fresh for each row, so a text left by an earlier row cannot match.
        std::string error;
        EXPECT_FALSE(s.Boot(error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // A scene naming a component type nobody registered is refused with the file and the place.
    Write("scenes/Probe.json", R"({"objects": [{"name": "Probe", "components": [{"type": "Nobody"}]}]})");
    // Capturing has to start before Boot, since the file and the component type are looked for in
    // the log and not in the error text.
    Engine::LogCapture log;
    Session s(MakeOptions());
    s.SetInstaller(Install);
    std::string error;
    EXPECT_FALSE(s.Boot(error));
    bool named = false;
    for (const auto& e : log.Entries()) {
        // Both names must stand in one and the same entry: two entries with one name each would
        // not tell a reader where the fault lies.
        named |= e.message.find("scenes/Probe.json") != std::string::npos &&
                 e.message.find("Nobody") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

TEST_F(RunnerSession, OptionsThatCannotRunAreRefusedBeforeAnythingStarts) {
    struct Case {
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each changes one option of an otherwise usable set.
        void (*spoil)(Options&);
        const char* expected;
    };
    // NaN and infinity have rows of their own because a simple check for "0 or less" lets both
    // through: each comparison of NaN with a number by < or <= is false, and infinity is above 0.
    const Case cases[] = {
        {[](Options& o) { o.frameTime = 0.f; }, "--dt: expected a frame time in seconds above 0"},
        {[](Options& o) { o.frameTime = -0.1f; }, "--dt:"},
        {[](Options& o) { o.frameTime = std::numeric_limits<float>::quiet_NaN(); }, "--dt:"},
        {[](Options& o) { o.frameTime = std::numeric_limits<float>::infinity(); }, "--dt:"},
        {[](Options& o) { o.frames = -5; }, "--frames: expected a number of frames of 0 or more, got -5"},
        {[](Options& o) { o.seconds = -2; }, "--seconds: expected a number of seconds of 0 or more, got -2"},
        {[](Options& o) { o.seconds = std::numeric_limits<double>::infinity(); }, "--seconds:"},
        {[](Options& o) { o.maxFrames = 0; }, "--max-frames:"},
        {[](Options& o) { o.width = 0; },
         "--width, --height: expected a surface from 1 to 16384 pixels a side"},
        {[](Options& o) { o.height = -4; }, "--width, --height:"},
        {[](Options& o) { o.pixelRatio = 0.f; }, "--pixel-ratio: expected a number above 0"},
    };
    for (const Case& c : cases) {
        Options o = MakeOptions();
        c.spoil(o);
        Session s(o);
        s.SetInstaller(Install);
        std::string error;
        EXPECT_FALSE(s.Boot(error)) << c.expected;
        // rfind from position 0 matches only at the start, so the message has to begin with the
        // option's name.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

// The first scene boots well and its opener then asks for the second one, so the failure belongs
// to Run and not to Boot.
TEST_F(RunnerSession, ASceneThatFailsLaterMakesTheRunFailWithItsCause) {
    Write("scenes/build.json", R"({"scenes": [{"name": "Probe", "path": "scenes/Probe.json"},
                                              {"name": "Second", "path": "scenes/Second.json"}]})");
    Write(
        "scenes/Probe.json",
        R"({"objects": [{"name": "Opener", "components": [{"type": "SceneOpener", "fields": {"scene": "Second"}}]}]})");
    // The scene is in the build list and its file exists, so what fails is the unknown component
    // type inside it.
    Write("scenes/Second.json", R"({"objects": [{"name": "Broken", "components": [{"type": "Nobody"}]}]})");
    Options o = MakeOptions();
    o.frames = 10;
    o.failOnException = true;
    Session s(o);
    s.SetInstaller(Install);
    std::string error;
    ASSERT_TRUE(s.Boot(error)) << error;
    Result r = s.Run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message,
              "scene 'Second' could not be loaded: scenes/Second.json: /objects/0/components/0/type: "
              "unknown component type 'Nobody'");
    ASSERT_FALSE(s.Trace().States().empty());
    bool logged = false;
    for (const StateEntry& e : s.Trace().States()) {
        // The kind is tested first, so "scene" is looked up only in entries of the kind that
        // carries it.
        logged |= e.kind == "sceneLoadFailed" && e.data["scene"] == "Second";
    }
    EXPECT_TRUE(logged);
}

// Boots the game's content with no input and compares the order of game states and loaded levels.
// Entries of other kinds are ignored, so new kinds of log entries do not break it.
TEST(GameContent, TheBootSceneOfTheGameBootsAndLogsTheLevelAndTheStates) {
    Options o;
    o.contentDir = BAGDASH_CONTENT_DIR;
    o.frames = 30;
    Session s(o);
    s.SetInstaller(InstallGame);
    std::string error;
    ASSERT_TRUE(s.Boot(error)) << error;
    Result r = s.Run();
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.exceptions, 0);
    std::vector<std::string> kinds;
    for (const StateEntry& e : s.Trace().States()) {
        if (e.kind == "gameState") {
            kinds.push_back("state " + e.data["state"].get<std::string>());
        } else if (e.kind == "levelLoaded") {
            kinds.push_back("level " + e.data["level"].get<std::string>());
        }
    }
    // The level has to load between the two states: ready must not come before there is a level,
    // and neither state may be repeated.
    EXPECT_EQ(kinds, (std::vector<std::string>{"state GameInitialState", "level levels/Level1",
                                               "state GameReadyState"}));
}

namespace {

// The game's own content with a game scene that cannot be opened: the run fails with the cause and
// the game never claims a level (no level event, no ready state on an empty track).
TEST(GameContent, AGameSceneThatCannotBeOpenedLoadsNoLevelAndFailsTheRun) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("bagdash-broken-game-scene-" + std::to_string(::getpid()));
    // Copying without an overwrite option fails on files that are already there, so a folder left
    // under this name has to go first.
    std::filesystem::remove_all(root);
    std::filesystem::copy(BAGDASH_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
    // Written after the copy, so it replaces the shipped game scene while the boot scene stays
    // intact. That is why Boot still succeeds below.
    std::ofstream(root / "scenes/Game.json") << R"({"objects": [{"name": "Broken", "components": [{"type": "Nobody"}]}]})";
    Options o;
    o.contentDir = root.string();
    o.frames = 120;
    Session s(o);
    s.SetInstaller(InstallGame);
    std::string error;
    ASSERT_TRUE(s.Boot(error)) << error;
    Result r = s.Run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message.rfind("scene 'Game' could not be loaded", 0), 0u) << r.message;
    // An index of -1 means the event was never recorded.
    EXPECT_EQ(s.Trace().Find("LevelLoadedEvent"), -1);
    EXPECT_EQ(s.Trace().Find("GameReadyEvent"), -1);
    bool named = false;
    for (const std::string& problem : r.problems) {
        // The whole text is compared, level and scene file included, so rewording the message
        // means changing it here.
        named |= problem == "Error: Level 'levels/Level1' is not loaded: its game scene 'scenes/Game.json' could not be opened.";
    }
    EXPECT_TRUE(named);
    std::filesystem::remove_all(root);
}

} // namespace

// The settings choose the quality among the content's own quality levels (render/Quality), by
// name: a content whose levels lack the wanted name, or have it twice, says so.
TEST(GameContent, QualityIsChosenAmongTheContentsQualityLevels) {
    struct Case {
        const char* label;
        const char* levels; // the names in render/Quality
        std::string chosen; // the platform's quality name afterwards
        Engine::LogLevel level;
        const char* logged;
    };
    // In the last two rows no quality is chosen, yet Boot still succeeds. A missing name is logged
    // as a warning, a doubled one as an error.
    const Case cases[] = {
        {"as shipped", "", "High", Engine::LogLevel::Log, ""},
        {"other names around it", R"(["Phone", "High"])", "High", Engine::LogLevel::Log, ""},
        {"no such name", R"(["Phone", "Tablet"])", "", Engine::LogLevel::Warning,
         "no quality level of render/Quality is named 'High'"},
        {"two of that name", R"(["High", "High"])", "", Engine::LogLevel::Error,
         "Two quality levels are named 'High' in render/Quality"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                           ("bagdash-quality-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::copy(BAGDASH_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
        // A row without names keeps the Quality.json that was copied from the shipped content.
        if (*c.levels) {
            nlohmann::json names = nlohmann::json::parse(c.levels);
            nlohmann::json levels = nlohmann::json::array();
            for (const auto& name : names) {
                // The levels differ only in their names, so the choice can rest on nothing else.
                levels.push_back({{"name", name}, {"maxPixelRatio", 2}, {"msaaSamples", 0}});
            }
            std::ofstream(root / "assets/render/Quality.json")
                << nlohmann::json{{"type", "RenderQuality"}, {"fields", {{"levels", levels}}}}.dump();
        }
        // Made before the session, so that messages logged during Boot are caught.
        Engine::LogCapture log;
        Options o;
        o.contentDir = root.string();
        o.frames = 2;
        Session s(o);
        s.SetInstaller(InstallGame);
        std::string error;
        ASSERT_TRUE(s.Boot(error)) << c.label << ": " << error;
        EXPECT_EQ(Engine::PlatformSettings::Of(s.GetEngine()).qualityName, c.chosen) << c.label;
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.level, c.logged)) << c.label;
        }
        // The folder name is the same for each row, so it is cleared before the next copy.
        std::filesystem::remove_all(root);
    }
}

