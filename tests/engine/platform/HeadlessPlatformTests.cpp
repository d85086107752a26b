/*
 * Drives the engine from JSON input scripts, without a window, and compares what arrives with the
 * frame it was written for. ParseInputScript turns text into an InputScript, the platform takes it
 * through SetScript, and each BeginFrame then puts that frame's events into the engine before Tick
 * runs. Pointer events are read from the engine's input, while pause, resume and quit are seen by
 * a component in the loaded scene. Scripts may give frames or seconds; at a frame time of 0.01,
 * second 0.05 is frame 5.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Records application callbacks in the order they come, each pause and resume with its frame, so a
// test can compare the whole history with one list.
class AppWatcher : public Component {
public:
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override {
        // The count has not yet moved on when a frame's events are delivered, so one is added to
        // match the script, whose frames start at 1: a pause at frame 9 arrives while frameCount
        // is 8.
        seen.push_back(std::string(paused ? "pause@" : "resume@") +
                       std::to_string(GetEngine().GetTime().frameCount + 1));
    }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

} // namespace

// A script's author has to find the mistake from the message alone, so each row for well-formed
// JSON expects the path of the bad value or the rule it breaks.
TEST(InputScript, RejectsMalformedScriptsWithThePlace) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "/: expected an object"},
        {R"({"events": 3})", "/events: expected a list"},
        {R"({"events": [{"press": [1, 2]}]})", "/events/0: give exactly one of \"frame\" or \"time\""},
        {R"({"events": [{"frame": -1, "press": [1, 2]}]})", "/events/0/frame"},
        {R"({"events": [{"frame": 1, "press": [1]}]})", "/events/0/press: expected [x, y]"},
        {R"({"events": [{"frame": 1, "press": [1, 2], "quit": true}]})", "exactly one of press"},
        {R"({"events": [{"time": 1, "drag": {"seconds": 1}}]})", "/events/0/drag"},
        {R"({"units": "inches", "events": []})", "/units"},
        // A misspelt key or a value of the wrong type is refused, never read as nothing or as 0.
        {R"({"events": [{"frame": 1, "press": [1, 2]}, {"frame": 2, "relase": true}]})",
         "/events/1: unknown member 'relase'"},
        {R"({"events": [{"time": 1, "drag": {"to": [1, 2], "seconds": "1"}}]})",
         "/events/0/drag/seconds: expected a number of seconds"},
        {R"({"events": [{"time": 1, "drag": {"to": [1, 2], "second": 1}}]})",
         "/events/0/drag: unknown member 'second'"},
        {R"({"events": [{"frame": 1, "pause": "yes"}]})", "/events/0/pause: expected true"},
        {R"({"events": [{"frame": 1, "quit": false}]})", "/events/0/quit: expected true"},
        {R"({"events": [{"frame": 1, "release": 1}]})", "/events/0/release: expected true or [x, y]"},
        {R"({"events": [{"frame": 1.5, "release": true}]})", "/events/0/frame: expected a whole number"},
        {R"({"events": [{"frame": 99999999999999, "release": true}]})", "/events/0/frame"},
        {R"({"events": [{"time": "1", "release": true}]})", "/events/0/time: expected a number of seconds"},
        {R"({"events": [{"frame": 1, "press": [1e300, 2]}]})", "/events/0/press: expected [x, y]"},
        {R"({"event": []})", "/: unknown member 'event'"},
        {R"({"events": [[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]})", "nest deeper than 8 levels"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.json, script, error)) << c.json;
        // Only a part of the message is compared, so wording around it may change without touching
        // the table. The place or the key phrase has to stay.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
    }
    InputScript script;
    std::string error;
    // Nothing was parsed here, so there is no place inside the script to report and the message
    // has to name the file instead.
    EXPECT_FALSE(LoadInputScript("/nonexistent/script.json", script, error));
    EXPECT_NE(error.find("/nonexistent/script.json"), std::string::npos);
}

// Plays one script twice: first to the end with a watcher for the application events, then frame
// by frame to log the pointer. The expected positions follow from the width of 1000: 0.5 is pixel
// 500, and the drag covers 250 pixels in five frames, 50 in each.
TEST(HeadlessPlatform, DeliversScriptedInputAndApplicationEventsOnTime) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(R"({"units": "fraction", "events": [
        {"frame": 2, "press": [0.5, 0.25]},
        {"time": 0.05, "drag": {"to": [0.75, 0.25], "seconds": 0.05}},
        {"frame": 8, "release": true},
        {"frame": 9, "pause": true}, {"frame": 10, "resume": true}, {"frame": 11, "quit": true}]})",
                                 script, error))
        << error;
    HeadlessConfig config;
    config.frameTime = 0.01f;
    config.width = 1000;
    config.height = 2000;
    config.safeTop = 100;
    HeadlessPlatform platform(config);
    platform.SetScript(script);
    Engine::Engine engine;
    // The scene has to be listed before LoadScene can ask for it by name, and loaded before the
    // watcher is created in it.
    engine.Scenes().SetBuildScenes({{"S", "s"}});
    engine.Scenes().LoadScene("S");
    auto& watcher = engine.CreateObject("W").AddComponent<AppWatcher>();

    // RunFrame begins and ticks the frame itself, so the body stays empty. The script's quit at
    // frame 11 ends the loop.
    while (RunFrame(platform, engine)) {
    }
    // Re-run frame by frame to look at the input of each.
    HeadlessPlatform again(config);
    again.SetScript(script);
    Engine::Engine e2;
    int frame = 0;
    float dt = 0;
    std::vector<std::string> log;
    // BeginFrame fills both the input and dt, so the events are read after it and before Tick
    // takes the engine on to the next frame.
    while (again.BeginFrame(e2, dt)) {
        ++frame;
        for (const PointerEvent& ev : e2.Input().events) {
            const char* phase = ev.phase == PointerPhase::Down ? "down"
                                : ev.phase == PointerPhase::Up ? "up"
                                                               : "move";
            log.push_back(std::to_string(frame) + ":" + phase + "@" +
                          std::to_string(static_cast<int>(ev.position.x)));
        }
        e2.Tick(dt);
    }
    // The release at frame 8 cuts the drag short where the pointer is.
    EXPECT_EQ(log,
              (std::vector<std::string>{"2:down@500", "5:move@550", "6:move@600", "7:move@650", "8:up@650"}));
    // The surface is 2000 pixels high and safeTop takes 100 of them.
    EXPECT_EQ(engine.GetScreen().safeArea.height, 1900.f);
    // The quit goes to the background first, where the game saves.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"pause@9", "resume@10", "pause@11", "quit"}));
    EXPECT_TRUE(engine.QuitRequested());
}

TEST(HeadlessPlatform, QuittingPausesFirstUnlessAlreadyPaused) {
    struct Case {
        const char* events;
        std::vector<std::string> seen;
    };
    // The second row is paused when the quit comes, so no second pause is sent. In the third, the
    // resume at frame 3 makes the game active again and the quit has to pause it once more.
    const Case cases[] = {
        {R"([{"frame": 3, "quit": true}])", {"pause@3", "quit"}},
        {R"([{"frame": 2, "pause": true}, {"frame": 4, "quit": true}])", {"pause@2", "quit"}},
        {R"([{"frame": 2, "pause": true}, {"frame": 3, "resume": true}, {"frame": 4, "quit": true}])",
         {"pause@2", "resume@3", "pause@4", "quit"}},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        // The rows hold just the event list, so the object around it is added here.
        ASSERT_TRUE(ParseInputScript(std::string(R"({"events": )") + c.events + "}", script, error)) << error;
        HeadlessPlatform platform(HeadlessConfig{});
        platform.SetScript(script);
        Engine::Engine engine;
        engine.Scenes().SetBuildScenes({{"S", "s"}});
        engine.Scenes().LoadScene("S");
        auto& watcher = engine.CreateObject("W").AddComponent<AppWatcher>();
        while (RunFrame(platform, engine)) {
        }
        EXPECT_EQ(watcher.seen, c.seen) << c.events;
    }
    // A quit asked for directly (a closed window) goes the same way.
    Engine::Engine engine;
    engine.Scenes().SetBuildScenes({{"S", "s"}});
    engine.Scenes().LoadScene("S");
    auto& watcher = engine.CreateObject("W").AddComponent<AppWatcher>();
    engine.Quit();
    // A repeated quit adds nothing to the history. No Tick runs in this part either, so both
    // callbacks must come from within Quit itself, before the first frame has been counted.
    engine.Quit();
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"pause@1", "quit"}));
}

TEST(HeadlessPlatform, EventsWrittenOutOfOrderAreDeliveredByTheirFrame) {
    // Written backwards, with times and frames mixed: each still arrives in its own frame, and the
    // two of frame 3 keep their written order.
    InputScript script;
    std::string error;
    // Without "units" the positions are pixels already. At 0.01 seconds a frame, time 0.04 falls
    // on frame 4 and time 0.01 on frame 1, which puts the press first although it is written last.
    ASSERT_TRUE(ParseInputScript(R"({"events": [
        {"frame": 6, "release": true},
        {"time": 0.04, "move": [300, 10]},
        {"frame": 3, "move": [200, 10]},
        {"frame": 3, "move": [250, 10]},
        {"time": 0.01, "press": [100, 10]}]})",
                                 script, error))
        << error;
    HeadlessConfig config;
    config.frameTime = 0.01f;
    HeadlessPlatform platform(config);
    platform.SetScript(script);
    Engine::Engine engine;
    std::vector<std::string> log;
    float dt = 0;
    // This script has no quit, so the count of eight ends the loop, two frames after the last
    // event.
    for (int frame = 1; frame <= 8 && platform.BeginFrame(engine, dt); ++frame) {
        for (const PointerEvent& ev : engine.Input().events) {
            const char* phase = ev.phase == PointerPhase::Down ? "down"
                                : ev.phase == PointerPhase::Up ? "up"
                                                               : "move";
            log.push_back(std::to_string(frame) + ":" + phase + "@" +
                          std::to_string(static_cast<int>(ev.position.x)));
        }
        engine.Tick(dt);
    }
    // A release without a position lifts the pointer where it last was, here at 300 from the move
    // in frame 4.
    EXPECT_EQ(log,
              (std::vector<std::string>{"1:down@100", "3:move@200", "3:move@250", "4:move@300", "6:up@300"}));
}
