#include "app/runner/Session.h"

#include "engine/core/Log.h"

#include <filesystem>

namespace Runner {

Session::Session(Options o) : options(std::move(o)) {}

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
    logCapture = std::make_unique<Engine::LogCapture>();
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
    if (installer && !installer(*this, error)) {
        if (error.empty()) {
            error = "the game could not be installed";
        }
        return false;
    }

    engine->Scenes().sceneLoaded.push_back([this](Engine::Scene& scene, Engine::LoadSceneMode mode) {
        RecordState("sceneLoaded", {{"scene", scene.Name()}, {"additive", mode == Engine::LoadSceneMode::Additive}});
    });
    engine->Scenes().sceneUnloaded.push_back(
        [this](Engine::Scene& scene) { RecordState("sceneUnloaded", {{"scene", scene.Name()}}); });
    std::string scene = options.scene;
    if (!content->AttachToBoot(*engine, scene, error)) {
        return false;
    }
    // The platform fills the screen before anything wakes, as a real first frame would.
    engine->GetScreen().width = options.width;
    engine->GetScreen().height = options.height;
    engine->GetScreen().pixelRatio = options.pixelRatio;
    engine->GetScreen().safeArea = {0, 0, static_cast<float>(options.width), static_cast<float>(options.height)};
    if (!engine->Scenes().LoadScene(scene)) {
        error = "scene '" + scene + "' could not be loaded (see the errors above)";
        return false;
    }
    booted = true;
    for (auto& hook : afterBoot) {
        hook(*this);
    }
    return true;
}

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

bool Session::ConditionMet() const {
    const Engine::Time& t = engine->GetTime();
    if (options.frames >= 0 && t.frameCount >= options.frames) {
        return true;
    }
    if (options.seconds >= 0 && t.time >= options.seconds - 1e-6) {
        return true;
    }
    if (!options.untilEvent.empty() && trace.Find(options.untilEvent) >= 0) {
        return true;
    }
    if (options.frames < 0 && options.seconds < 0 && options.untilEvent.empty()) {
        return t.time >= 10.0 - 1e-6;
    }
    return false;
}

Result Session::Run() {
    Result result;
    while (!ConditionMet()) {
        if (engine->GetTime().frameCount >= options.maxFrames) {
            result.exitCode = 2;
            result.message = "stopped after " + std::to_string(options.maxFrames) + " frames without meeting the condition";
            break;
        }
        if (!Step()) {
            break;
        }
    }
    result.conditionMet = ConditionMet();
    if (quit && !result.conditionMet && result.exitCode == 0) {
        result.message = "the application quit";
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
    if (result.exitCode == 0 && options.failOnException && result.exceptions > 0) {
        result.exitCode = 3;
        result.message = std::to_string(result.exceptions) + " exception(s) were logged";
    }
    return result;
}

void Session::RecordEvent(std::string_view eventClass, std::string_view payload) {
    if (!engine) {
        return;
    }
    const Engine::Time& t = engine->GetTime();
    trace.Event(t.frameCount, t.time, eventClass, payload);
}

void Session::RecordState(std::string_view kind, nlohmann::json data) {
    if (!engine) {
        return;
    }
    const Engine::Time& t = engine->GetTime();
    trace.State(t.frameCount, t.time, kind, std::move(data));
}

} // namespace Runner
