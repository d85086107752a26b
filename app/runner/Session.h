// One headless run of the game: an engine on the headless platform with a seed, a frame time, a
// data folder and an input script, booted from content/, run for a number of frames or seconds or
// until an event, writing the event trace and the state log. Scenario tests drive it in-process;
// `bagdash run` drives it from the command line.
#pragma once

#include "app/runner/TraceLog.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/DataFolder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Runner {

// The largest surface side a run accepts, in pixels.
inline constexpr int MaxSurfaceSide = 16384;

struct Options {
    std::string contentDir;
    // Scene to boot; empty means the first scene of the build list.
    std::string scene;
    // Catalogue entry to start on instead of the saved level (bagdash run --level; see StartOnLevel).
    std::string level;
    // When to stop: after frames, after seconds of game time, or once an event was sent; the
    // first that is met. With none given the run lasts 10 s of game time.
    long long frames = -1;
    double seconds = -1.0;
    std::string untilEvent;
    // A run that has not met its condition after this many frames stops with exit code 2.
    long long maxFrames = 60LL * 60 * 10;
    float frameTime = 1.f / 60.f;
    uint64_t seed = 1;
    // Empty: a fresh temporary folder, removed afterwards.
    std::string dataDir;
    std::string inputScript;
    std::string tracePath;
    std::string statePath;
    int width = 1080;
    int height = 1920;
    float pixelRatio = 1.f;
    // Exit with code 3 when anything was logged at the Exception level.
    bool failOnException = false;
    // Answer the advert requests as the authoring tool would, to test those paths.
    bool editorMode = false;
};

// Checks the options a caller may get wrong (frame time, counts, surface); false with the first
// problem named as the option it concerns.
bool CheckOptions(const Options& options, std::string& error);

struct Result {
    int exitCode = 0;
    long long frames = 0;
    double gameTime = 0.0;
    bool conditionMet = false;
    std::string message;
    int exceptions = 0;
    int errors = 0;
    int warnings = 0;
    // Every message logged at the Error or Exception level, whatever the log filter let through.
    std::vector<std::string> problems;
};

class Session;

// Installs the game into a booting session: registers its component and asset types, adds its
// engine modules and hooks its event bus to the trace. Called before any content is read.
using GameInstaller = std::function<bool(Session& session, std::string& error)>;
// Runs after the boot scene has loaded (for instance to start a level); optional.
using AfterBoot = std::function<void(Session& session)>;

class Session {
public:
    explicit Session(Options options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void SetInstaller(GameInstaller installer) { this->installer = std::move(installer); }
    // Hooks run in the order added, once the boot scene has loaded.
    void AddAfterBoot(AfterBoot hook) { afterBoot.push_back(std::move(hook)); }
    // Checks of a finished run that tell content the game could not play (it stayed on the boot
    // screen, say): a check returns what went wrong, or an empty string. The first that fails
    // makes the exit code 1 with its message.
    void AddRunCheck(std::function<std::string(Session& session)> check) { runChecks.push_back(std::move(check)); }

    // Everything up to the boot scene's first frame. On failure, error names the file and the problem.
    bool Boot(std::string& error);
    // Runs frames until the stop condition; Boot must have succeeded. A scene that could not be
    // loaded, or any other content problem met on the way, makes the exit code 1.
    Result Run();
    // One frame, for tests that step by hand; false once the application quit.
    bool Step();

    const Options& GetOptions() const { return options; }
    Engine::Engine& GetEngine() { return *engine; }
    Engine::HeadlessPlatform& Platform() { return *platform; }
    Engine::ContentLibrary& Content() { return *content; }
    Engine::ComponentRegistry& Components() { return components; }
    Engine::AssetRegistry& Assets() { return assets; }
    Engine::DataFolder& Data() { return *data; }
    TraceLog& Trace() { return trace; }
    const TraceLog& Trace() const { return trace; }
    // The first message logged at the Exception level so far, or else the first at the Error
    // level, with its level in front ("Exception: ..."); empty when there was none.
    std::string FirstProblem() const;

    // Keeps something alive for as long as the session (a trace sink, a backend).
    void Keep(std::shared_ptr<void> thing) { kept.push_back(std::move(thing)); }
    // Runs when the session ends, before the engine goes down.
    void OnShutdown(std::function<void()> hook) { shutdownHooks.push_back(std::move(hook)); }

    // For the game's trace hook: records an event at the current frame and game time.
    void RecordEvent(std::string_view eventClass, std::string_view payload);
    void RecordState(std::string_view kind, nlohmann::json data);

private:
    bool ConditionMet() const;

    Options options;
    GameInstaller installer;
    std::vector<AfterBoot> afterBoot;
    std::vector<std::function<std::string(Session&)>> runChecks;
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    std::optional<Engine::DataFolder> data;
    std::unique_ptr<Engine::HeadlessPlatform> platform;
    std::unique_ptr<Engine::ContentLibrary> content;
    std::unique_ptr<Engine::Engine> engine;
    TraceLog trace;
    std::unique_ptr<Engine::LogCapture> logCapture;
    std::vector<std::shared_ptr<void>> kept;
    std::vector<std::function<void()>> shutdownHooks;
    bool booted = false;
    bool quit = false;
    std::vector<std::string> failedScenes;
};

} // namespace Runner
