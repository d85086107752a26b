/*
 * Carries one headless run from options to exit code. Boot checks the options, opens the data
 * folder and trace, builds platform, engine and content, lets the installer add the game, then
 * loads the first scene. Run repeats Step until ConditionMet holds, the game quits or the frame
 * cap is hit, then weighs failed scenes, content problems, run checks and logged exceptions into a
 * Result. RecordEvent and RecordState stamp trace lines with the engine's time along the way. Run
 * needs a Boot that returned true, because it uses the engine and content unchecked.
 */
#include "app/runner/Session.h"

#include "engine/core/Log.h"

#include <cmath>
#include <filesystem>
#include <sstream>

namespace Runner {

namespace {
// Stream formatting keeps small values readable in messages: 1e-9 prints as "1e-09", where
// std::to_string would give "0.000000".
std::string Number(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}
} // namespace

// Stops at the first bad option and names its flag in error; error is left untouched when all
// pass.
bool CheckOptions(const Options& o, std::string& error) {
    auto fail = [&error](std::string message) {
        error = std::move(message);
        return false;
    };
    // A frame time of 0 never advances game time (a run "until 10 s" would spin forever); more than
    // a second per frame is no longer a frame.
    if (!std::isfinite(o.frameTime) || o.frameTime <= 0.f || o.frameTime > 1.f) {
        return fail("--dt: expected a frame time in seconds above 0 and at most 1, got " +
                    Number(o.frameTime));
    }
    // -1 passes because it means no frame limit; ConditionMet looks at frames only from 0 up.
    if (o.frames < -1) {
        return fail("--frames: expected a number of frames of 0 or more, got " + std::to_string(o.frames));
    }
    // Only exactly -1 stands for "not set", so -0.5 is refused. The isfinite test is needed for
    // NaN, which would slip through both comparisons.
    if (!std::isfinite(o.seconds) || (o.seconds < 0 && o.seconds != -1.0)) {
        return fail("--seconds: expected a number of seconds of 0 or more, got " + Number(o.seconds));
    }
    if (o.maxFrames < 1) {
        return fail("--max-frames: expected a number of frames of 1 or more, got " +
                    std::to_string(o.maxFrames));
    }
    if (o.width < 1 || o.width > MaxSurfaceSide || o.height < 1 || o.height > MaxSurfaceSide) {
        return fail("--width, --height: expected a surface from 1 to " + std::to_string(MaxSurfaceSide) +
                    " pixels a side, got " + std::to_string(o.width) + " x " + std::to_string(o.height));
    }
    if (!std::isfinite(o.pixelRatio) || o.pixelRatio <= 0.f || o.pixelRatio > 16.f) {
        return fail("--pixel-ratio: expected a number above 0 and at most 16, got " + Number(o.pixelRatio));
    }
    return true;
}

Session::Session(Options o) : options(std::move(o)) {}

// Hooks run first, while the engine and the kept objects still exist: the game's hook detaches its
// trace sink here, before kept lets go of it.
Session::~Session() {
    for (auto& hook : shutdownHooks) {
        hook();
    }
    // The engine goes next: its shutdown still runs hooks that may use content and the data folder.
    engine.reset();
    content.reset();
    kept.clear();
}

bool Session::Boot(std::string& error) {
    // Capturing starts before anything else so that messages logged during boot also count in the
    // Result and in FirstProblem.
    logCapture = std::make_unique<Engine::LogCapture>();
    if (!CheckOptions(options, error)) {
        return false;
    }
    if (options.contentDir.empty() || !std::filesystem::is_directory(options.contentDir)) {
        error = "content folder '" + options.contentDir + "' does not exist";
        return false;
    }
    data.emplace(options.dataDir.empty() ? Engine::DataFolder::CreateTemporary("bagdash-run")
                                         : Engine::DataFolder::AtPath(options.dataDir));
    if (!data->IsReady()) {
        error = "data folder: " + data->Error();
        return false;
    }
    // Opened before the installer and the first scene, whose events and states already go to the
    // trace.
    if (!trace.Open(options.tracePath, options.statePath, error)) {
        return false;
    }

    Engine::HeadlessConfig config;
    config.frameTime = options.frameTime;
    config.width = options.width;
    config.height = options.height;
    config.pixelRatio = options.pixelRatio;
    platform = std::make_unique<Engine::HeadlessPlatform>(config);
    if (!options.inputScript.empty()) {
        Engine::InputScript script;
        if (!Engine::LoadInputScript(options.inputScript, script, error)) {
            return false;
        }
        platform->SetScript(std::move(script));
    }

    Engine::EngineConfig engineConfig;
    engineConfig.seed = options.seed;
    engine = std::make_unique<Engine::Engine>(engineConfig);
    content = std::make_unique<Engine::ContentLibrary>(options.contentDir, components, assets);
    // Runs once the engine, data folder and content exist, since the installer may use them, and
    // before the scene load, which needs the types it registers.
    if (installer && !installer(*this, error)) {
        if (error.empty()) {
            error = "the game could not be installed";
        }
        return false;
    }

    // Added before LoadScene below, so the boot scene gets its own sceneLoaded line.
    engine->Scenes().sceneLoaded.push_back([this](Engine::Scene& scene, Engine::LoadSceneMode mode) {
        RecordState("sceneLoaded", {{"scene", scene.Name()}, {"additive", mode == Engine::LoadSceneMode::Additive}});
    });
    engine->Scenes().sceneUnloaded.push_back(
        [this](Engine::Scene& scene) { RecordState("sceneUnloaded", {{"scene", scene.Name()}}); });
    // A copy, because AttachToBoot can fill in the scene name and the options should keep what was
    // asked for.
    std::string scene = options.scene;
    if (!content->AttachToBoot(*engine, scene, error)) {
        return false;
    }
    // Scenes loaded later (the game scene, by the game itself) fail inside a frame; the run must
    // still end in "bad content", with the cause.
    engine->Scenes().SetLoader(
        [this, inner = content->SceneLoader()](Engine::Engine& e, Engine::Scene& s, std::string& why) {
            const bool ok = inner(e, s, why);
            if (!ok) {
                failedScenes.push_back("scene '" + s.Name() + "' could not be loaded: " + why);
                RecordState("sceneLoadFailed", {{"scene", s.Name()}, {"error", why}});
            }
            return ok;
        });
    // The platform fills the screen before anything wakes, as a real first frame would.
    engine->GetScreen().width = options.width;
    engine->GetScreen().height = options.height;
    engine->GetScreen().pixelRatio = options.pixelRatio;
    engine->GetScreen().safeArea = {0, 0, static_cast<float>(options.width), static_cast<float>(options.height)};
    if (!engine->Scenes().LoadScene(scene)) {
        // The loader wrapper has already noted the cause if the scene's content failed; the plain
        // message covers a failure that never reached it.
        error = failedScenes.empty() ? "scene '" + scene + "' could not be loaded" : failedScenes.front();
        return false;
    }
    booted = true;
    // These hooks come after the scene load because they look up objects that the boot scene
    // creates.
    for (auto& hook : afterBoot) {
        hook(*this);
    }
    return true;
}

// Plays one frame. False before a successful Boot and from the quit onwards, so the quit line is
// written only once.
bool Session::Step() {
    if (!booted || quit) {
        return false;
    }
    if (!Engine::RunFrame(*platform, *engine)) {
        quit = true;
        RecordState("quit", nlohmann::json::object());
        return false;
    }
    return true;
}

// Any one of the given limits ends the run. With --frames 0 it holds before the first frame is
// played.
bool Session::ConditionMet() const {
    const Engine::Time& t = engine->GetTime();
    if (options.frames >= 0 && t.frameCount >= options.frames) {
        return true;
    }
    // The slack absorbs rounding in summed frame times: 9.9999999 counts as 10, with no extra
    // frame.
    if (options.seconds >= 0 && t.time >= options.seconds - 1e-6) {
        return true;
    }
    if (!options.untilEvent.empty() && trace.Find(options.untilEvent) >= 0) {
        return true;
    }
    // With no limit given at all, the run lasts ten seconds of game time.
    if (options.frames < 0 && options.seconds < 0 && options.untilEvent.empty()) {
        return t.time >= 10.0 - 1e-6;
    }
    return false;
}

Result Session::Run() {
    Result result;
    while (!ConditionMet()) {
        // Tested after ConditionMet, so reaching the goal exactly on the cap succeeds: with a cap
        // of 100, --frames 100 ends with code 0 and --frames 200 stops at frame 100 with code 2.
        if (engine->GetTime().frameCount >= options.maxFrames) {
            result.exitCode = 2;
            result.message = "stopped after " + std::to_string(options.maxFrames) + " frames without meeting the condition";
            break;
        }
        if (!Step()) {
            break;
        }
    }
    // Asked again because the loop may have ended by a break, and the last frame may still have
    // met the condition.
    result.conditionMet = ConditionMet();
    if (quit && !result.conditionMet && result.exitCode == 0) {
        // A script may end a run early on purpose, but a run that waited for an event and quit
        // before it came did not see what it was asked to see.
        if (!options.untilEvent.empty()) {
            result.exitCode = 2;
            result.message = "the application quit before " + options.untilEvent + " was sent";
        } else {
            result.message = "the application quit";
        }
    }
    trace.Flush();
    result.frames = engine->GetTime().frameCount;
    result.gameTime = engine->GetTime().time;
    if (logCapture) {
        result.exceptions = logCapture->Count(Engine::LogLevel::Exception);
        result.errors = logCapture->Count(Engine::LogLevel::Error);
        result.warnings = logCapture->Count(Engine::LogLevel::Warning);
        for (const auto& entry : logCapture->Entries()) {
            if (entry.level == Engine::LogLevel::Error || entry.level == Engine::LogLevel::Exception) {
                result.problems.push_back(std::string(Engine::LogLevelName(entry.level)) + ": " + entry.message);
            }
        }
    }
    // Bad content outranks the other outcomes: nothing else the run says can be trusted.
    const Engine::ContentErrors& problems = content->SceneProblems();
    // Replaces a code 2 set above. Scenes that failed to load come first, then content problems;
    // the run checks are asked only when there are neither, and the first one to object gives the
    // message.
    if (!failedScenes.empty()) {
        result.exitCode = 1;
        result.message = failedScenes.front();
    } else if (!problems.Empty()) {
        // With three problems the message shows the first and ends in "(and 2 more)".
        result.exitCode = 1;
        result.message =
            "bad content: " + problems[0].ToString() +
            (problems.Count() > 1 ? " (and " + std::to_string(problems.Count() - 1) + " more)" : "");
    } else {
        for (const auto& check : runChecks) {
            if (std::string problem = check(*this); !problem.empty()) {
                result.exitCode = 1;
                result.message = "bad content: " + problem;
                break;
            }
        }
    }
    // Logged exceptions decide the code only if nothing else has, so codes 1 and 2 keep their own
    // message.
    if (result.exitCode == 0 && options.failOnException && result.exceptions > 0) {
        result.exitCode = 3;
        result.message = std::to_string(result.exceptions) + " exception(s) were logged";
    }
    return result;
}

// Goes through the log once per level, so an exception is returned even when an error was logged
// before it. Empty before Boot or when neither was logged.
std::string Session::FirstProblem() const {
    if (!logCapture) {
        return {};
    }
    for (Engine::LogLevel level : {Engine::LogLevel::Exception, Engine::LogLevel::Error}) {
        for (const auto& entry : logCapture->Entries()) {
            if (entry.level == level) {
                return std::string(Engine::LogLevelName(entry.level)) + ": " + entry.message;
            }
        }
    }
    return {};
}

// Dropped silently without an engine, as there is no frame or time to stamp. That includes the
// engine's own shutdown, since reset clears the pointer before destroying the object.
void Session::RecordEvent(std::string_view eventClass, std::string_view payload) {
    if (!engine) {
        return;
    }
    const Engine::Time& t = engine->GetTime();
    trace.Event(t.frameCount, t.time, platform ? platform->Clock() : 0.0, eventClass, payload);
}

void Session::RecordState(std::string_view kind, nlohmann::json data) {
    if (!engine) {
        return;
    }
    const Engine::Time& t = engine->GetTime();
    trace.State(t.frameCount, t.time, platform ? platform->Clock() : 0.0, kind, std::move(data));
}

} // namespace Runner
