#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Runner;

namespace {

// Records what the pointer did each frame, as a trace event, so the test can read it off the trace.
class PointerProbe : public Engine::Component {
public:
    static Session* session;
    void Update() override {
        for (const Engine::PointerEvent& e : GetEngine().Input().events) {
            const char* phase = e.phase == Engine::PointerPhase::Down ? "Down" : e.phase == Engine::PointerPhase::Up ? "Up" : "Move";
            session->RecordEvent(std::string("Pointer") + phase, std::to_string(static_cast<int>(e.position.x)));
        }
    }
    void OnApplicationPause(bool paused) override { session->RecordEvent(paused ? "Paused" : "Resumed", ""); }
};
Session* PointerProbe::session = nullptr;

// A small content folder of its own, so the test does not depend on the game's content.
class RunnerSession : public testing::Test {
protected:
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("bagdash-runner-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        std::filesystem::create_directories(root / "scenes");
        Write("scenes/build.json", R"({"scenes": [{"name": "Probe", "path": "scenes/Probe.json"}]})");
        Write("scenes/Probe.json", R"({"objects": [{"name": "Probe", "components": [{"type": "PointerProbe"}]}]})");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(root / file) << text;
    }
    Options MakeOptions() {
        Options o;
        o.contentDir = root.string();
        return o;
    }
    static bool Install(Session& s, std::string&) {
        PointerProbe::session = &s;
        s.Components().Register<PointerProbe>("PointerProbe");
        return true;
    }
};

} // namespace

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
    EXPECT_NEAR(r.gameTime, 0.2, 1e-5);

    std::vector<std::string> seen;
    for (const TraceEntry& e : s.Trace().Events()) {
        seen.push_back(std::to_string(e.frame) + " " + e.event + " " + e.payload);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2 PointerDown 100", "3 PointerMove 150", "5 PointerUp 150", "7 Paused "}));
    std::ifstream trace(o.tracePath);
    std::string firstLine;
    std::getline(trace, firstLine);
    EXPECT_EQ(nlohmann::json::parse(firstLine)["event"], "PointerDown");
}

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
    EXPECT_EQ(r.frames, 4);

    Options never = MakeOptions();
    never.untilEvent = "PointerDown";
    never.maxFrames = 30;
    Session idle(never);
    idle.SetInstaller(Install);
    ASSERT_TRUE(idle.Boot(error)) << error;
    Result timedOut = idle.Run();
    EXPECT_EQ(timedOut.exitCode, 2);
    EXPECT_FALSE(timedOut.conditionMet);
}

TEST_F(RunnerSession, BadSetupIsOneClearError) {
    struct Case {
        std::string content;
        std::string script;
        std::string scene;
        std::string expected;
    };
    Write("broken.json", "{ \"events\": [ { \"frame\": 1 } ] }");
    const Case cases[] = {
        {"/nonexistent/content", "", "", "content folder '/nonexistent/content' does not exist"},
        {root.string(), (root / "missing.json").string(), "", "missing.json: cannot be opened"},
        {root.string(), (root / "broken.json").string(), "", "/events/0: expected exactly one of press"},
        {root.string(), "", "Elsewhere", "scene 'Elsewhere' could not be loaded"},
    };
    for (const Case& c : cases) {
        Options o = MakeOptions();
        o.contentDir = c.content;
        o.inputScript = c.script;
        o.scene = c.scene;
        Session s(o);
        s.SetInstaller(Install);
        std::string error;
        EXPECT_FALSE(s.Boot(error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // A scene naming a component type nobody registered is refused with the file and the place.
    Write("scenes/Probe.json", R"({"objects": [{"name": "Probe", "components": [{"type": "Nobody"}]}]})");
    Engine::LogCapture log;
    Session s(MakeOptions());
    s.SetInstaller(Install);
    std::string error;
    EXPECT_FALSE(s.Boot(error));
    bool named = false;
    for (const auto& e : log.Entries()) {
        named |= e.message.find("scenes/Probe.json") != std::string::npos && e.message.find("Nobody") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

TEST(GameContent, TheBootSceneOfTheGameBoots) {
    Options o;
    o.contentDir = BAGDASH_CONTENT_DIR;
    o.frames = 5;
    Session s(o);
    s.SetInstaller(InstallGame);
    std::string error;
    ASSERT_TRUE(s.Boot(error)) << error;
    Result r = s.Run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.exceptions, 0);
}
