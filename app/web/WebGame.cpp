#include "app/web/WebGame.h"

#include "app/web/PageBridge.h"
#include "app/web/PersistentStorage.h"
#include "app/web/GestureAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/haptics/HapticsBackend.h"
#include "game/GameContent.h"
#include "game/GameInstall.h"
#include "game/GameModules.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/EventManager.h"

#if BAGDASH_WEB_RENDER
#include "engine/render/GlDevice.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#endif

#include "engine/platform/PlatformSettings.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace WebApp {

namespace {

// Every Send on the bus is shown to the page, which is how the browser tests see the game's state.
class PageTraceSink final : public BrindleGames::EventSystem::EventTraceSink {
public:
    void OnSend(const BrindleGames::EventSystem::EventTraceRecord& record) override {
        PageBridge::EventSent(record.eventName, record.frame);
        // Which level is on screen, for the page and the browser tests (a reload shows the saved one).
        if (record.eventName == "LevelLoadedEvent") {
            if (auto* levels = BrindleGames::Brindle::GetSystem<BrindleGames::Levels::LevelSystem>()) {
                PageBridge::SetLevel(levels->CurrentLevelNumber());
            }
        }
    }
};

// Without the renderer the canvas is still cleared each frame, which shows the GL context works.
class ClearCanvas final : public Engine::EngineModule {
public:
    void OnRender(Engine::Engine& engine) override {
        const Engine::Screen& s = engine.GetScreen();
        glViewport(0, 0, s.width, s.height);
        glClearColor(0.93f, 0.55f, 0.62f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

EM_BOOL OnLost(int, const void*, void* game) {
    static_cast<WebGame*>(game)->OnContextLost();
    // Handled: the browser may then give the context back.
    return EM_TRUE;
}

EM_BOOL OnRestored(int, const void*, void* game) {
    static_cast<WebGame*>(game)->OnContextRestored();
    return EM_TRUE;
}

} // namespace

WebGame::WebGame(GameOptions o)
    : options(std::move(o)), platform(Engine::WebConfig{options.canvas, 0.1f, 2.f}) {}

WebGame::~WebGame() {
    Shutdown();
}

bool WebGame::Start(std::string& error) {
    // Nothing here can fail any more: the GPU is asked for once the settings have chosen a quality.
    (void)error;
    logSink = Engine::Logger::Get().AddSink([](Engine::LogLevel level, std::string_view message) {
        if (level != Engine::LogLevel::Log) {
            PageBridge::Logged(level, message);
        }
    });
    PersistentStorage::Mount();
    startedMs = emscripten_get_now();
    platform.onPauseChanged = [](bool paused) {
        PageBridge::SetPaused(paused);
        // A phone may end a hidden tab without another word: what was saved must already be stored.
        PersistentStorage::Sync();
    };
    platform.onQuit = [this] { Shutdown(); };
    emscripten_set_webglcontextlost_callback(options.canvas.c_str(), this, EM_TRUE, OnLost);
    emscripten_set_webglcontextrestored_callback(options.canvas.c_str(), this, EM_TRUE, OnRestored);
    PageBridge::SetState("storage");
    return true;
}

bool WebGame::Frame() {
    switch (phase) {
    case Phase::Stopped:
        return false;
    case Phase::WaitingForStorage: {
        const PersistentStorage::LoadState storage = PersistentStorage::State();
        if (storage == PersistentStorage::LoadState::Loading &&
            emscripten_get_now() - startedMs < options.storageTimeoutMs) {
            return true;
        }
        // IndexedDB may still answer later, and its answer fills the folder it is mounted on: the
        // game then keeps out of that folder for the whole session. Otherwise the late answer
        // would replace files the game holds, and the game's next save (of a first run, since it
        // started with nothing) would go over the player's real one.
        const bool answered = storage != PersistentStorage::LoadState::Loading;
        if (!answered) {
            PersistentStorage::Detach();
            Engine::Debug::LogWarning("browser storage did not answer in time: progress will not be kept "
                                      "after this page closes, and the progress stored before is left as it is");
        } else if (storage != PersistentStorage::LoadState::Ready) {
            Engine::Debug::LogWarning(
                "browser storage is unavailable: progress will not be kept after this page closes");
        }
        PageBridge::SetState("booting");
        persistentData = answered;
        bootStep = BootStep::Game;
        phase = Phase::Booting;
        [[fallthrough]];
    }
    case Phase::Booting: {
        // One step of the start-up per animation frame, so that the page keeps answering between.
        std::string error;
        if (!Boot(error)) {
            Engine::Debug::LogError(error);
            Shutdown();
            PageBridge::Fail(error);
            return false;
        }
        if (bootStep == BootStep::Done) {
            phase = Phase::Running;
            PageBridge::SetState("running");
        }
        return true;
    }
    case Phase::Running:
        break;
    }
    // The settings' frame rate: a 30 on a 60 Hz screen runs every second animation frame.
    if (!pacer.ShouldRun(emscripten_get_now(), engine->GetTime().targetFrameRate)) {
        return true;
    }
    const bool goOn = Engine::RunFrame(platform, *engine);
    PageBridge::FrameDone(engine->GetTime().frameCount, engine->GetTime().time);
    if (!goOn) {
        Shutdown();
        return false;
    }
    return true;
}

void WebGame::InstallGame() {
    BrindleGames::GameModuleOptions modules;
    modules.audioBackend = std::make_unique<GestureAudioBackend>();
    modules.hapticsBackend = std::make_unique<Engine::WebHapticsBackend>();
    BrindleGames::GameInstallOptions install;
    install.modules = std::move(modules);
    installed = std::make_shared<BrindleGames::InstalledGame>(
        BrindleGames::InstallGame(*engine, *data, std::move(install)));
    BrindleGames::RegisterGameContent(components, assets);

    traceSink = std::make_unique<PageTraceSink>();
    BrindleGames::EventSystem::EventManager::SetTraceSink(traceSink.get());
}

bool WebGame::Boot(std::string& error) {
    switch (bootStep) {
    case BootStep::Game:
        if (!BootGame(error, persistentData)) {
            return false;
        }
        bootStep = BootStep::Scene;
        return true;
    case BootStep::Scene:
        // The screen is known before anything wakes, as on a real first frame.
        platform.UpdateScreen(*engine);
        platform.Attach(*engine);
        if (!engine->Scenes().LoadScene(bootScene)) {
            error = "scene '" + bootScene + "' could not be loaded (see the errors above)";
            return false;
        }
        bootStep = BootStep::Renderer;
        return true;
    case BootStep::Renderer:
        // After the boot scene woke: its settings system has chosen the quality level by now.
        StartRenderer();
        bootStep = BootStep::Done;
        return true;
    case BootStep::Done:
        return true;
    }
    return true;
}

bool WebGame::BootGame(std::string& error, bool persistent) {
    std::filesystem::path kept;
    std::string problem;
    if (!Engine::DataFolder::WebPath(BrindleGames::ProductName, kept, problem)) {
        error = "data folder: " + problem;
        return false;
    }
    data.emplace(persistent ? Engine::DataFolder::AtPath(kept)
                            : Engine::DataFolder::AtPath(std::filesystem::path("/session") /
                                                         BrindleGames::ProductName));
    if (!data->IsReady()) {
        error = "data folder: " + data->Error();
        return false;
    }
    // The preferences hold the save's backup: kept in localStorage as well, they outlast a tab
    // closed before IndexedDB has stored the save. A session without IndexedDB still starts from
    // them, but keeps what it does to itself.
    const std::filesystem::path preferences = data->FilePath(BrindleGames::PreferencesFileName);
    if (PersistentStorage::RestoreMirror(preferences, kept / BrindleGames::PreferencesFileName)) {
        Engine::Debug::Log("preferences read from localStorage");
    }
    if (persistent) {
        data->SetAfterWriteHook([preferences](const std::filesystem::path& written) {
            if (written == preferences) {
                PersistentStorage::Mirror(written);
            }
            PersistentStorage::Sync();
        });
    }

    Engine::EngineConfig engineConfig;
    engineConfig.seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^ 0x9E3779B97F4A7C15ull;
    engine = std::make_unique<Engine::Engine>(engineConfig);
    content = std::make_unique<Engine::ContentLibrary>(options.contentDir, components, assets);
    InstallGame();

    // The shipped content has passed the validator's checks (every sprite and texture picture
    // there) before it was packed; the page does not repeat them at every start.
    Engine::ContentErrors errors;
    if (!content->AttachTo(*engine, errors)) {
        error = errors.ToString();
        return false;
    }
    bootScene = options.scene;
    if (bootScene.empty()) {
        const Engine::SceneInfo* first = engine->Scenes().BuildScene(0);
        if (!first) {
            error = options.contentDir + ": the build list is empty";
            return false;
        }
        bootScene = first->name;
    }
    return true;
}

void WebGame::StartRenderer() {
#if BAGDASH_WEB_RENDER
    Engine::ContentErrors errors;
    const auto* levels = content->LoadAsset<Engine::RenderQuality>(options.qualityAsset, errors);
    if (!levels) {
        Engine::Debug::LogError("quality levels: " + errors.ToString());
    }
    const Engine::QualityLevel quality = Engine::ChooseQualityLevel(
        levels, Engine::PlatformSettings::Of(*engine).qualityName, options.qualityAsset);
    platform.SetMaxPixelRatio(quality.maxPixelRatio);
    Engine::WebGlOptions gpuOptions;
    gpuOptions.antialias = quality.msaaSamples > 1;
    PageBridge::SetQuality(quality.name, quality.maxPixelRatio, quality.msaaSamples);
    std::string error;
    auto& render = engine->AdoptModule(std::make_unique<Engine::RenderSystem>(nullptr));
    renderer = &render;
    if (gl.Create(options.canvas, gpuOptions, error) && MakeDevice(error)) {
        std::string fontError;
        if (!render.SetContentFolder(options.contentDir, fontError)) {
            Engine::Debug::LogWarning("renderer: " + fontError);
        }
        render.SetDevice(static_cast<Engine::GlDevice*>(gpu.get()));
        PageBridge::SetRenderer("gl");
        return;
    }
    Engine::Debug::LogError("renderer: " + error);
    render.SetEnabled(false);
    if (gl.IsCreated()) {
        engine->AdoptModule(std::make_unique<ClearCanvas>());
    }
    PageBridge::SetRenderer("clear");
#else
    std::string error;
    if (!gl.Create(options.canvas, Engine::WebGlOptions{}, error)) {
        Engine::Debug::LogError("renderer: " + error);
    }
    engine->AdoptModule(std::make_unique<ClearCanvas>());
    PageBridge::SetRenderer("clear");
#endif
}

bool WebGame::MakeDevice(std::string& error) {
#if BAGDASH_WEB_RENDER
    auto device = std::make_shared<Engine::GlDevice>();
    if (!device->Initialize(error)) {
        return false;
    }
    gpu = device;
    return true;
#else
    (void)error;
    return false;
#endif
}

void WebGame::OnContextLost() {
#if BAGDASH_WEB_RENDER
    if (auto* render = static_cast<Engine::RenderSystem*>(renderer)) {
        render->SetDevice(nullptr);
    }
#endif
    // Its objects went with the context; deleting them now costs nothing.
    gpu.reset();
    PageBridge::SetRenderer("lost");
    Engine::Debug::LogWarning("the browser took the GPU away; drawing waits for it to come back");
}

void WebGame::OnContextRestored() {
#if BAGDASH_WEB_RENDER
    auto* render = static_cast<Engine::RenderSystem*>(renderer);
    std::string error;
    if (!render || !gl.MakeCurrent() || !MakeDevice(error)) {
        Engine::Debug::LogError("renderer: the GPU came back but drawing could not restart: " + error);
        PageBridge::SetRenderer("lost");
        return;
    }
    render->SetDevice(static_cast<Engine::GlDevice*>(gpu.get()));
    PageBridge::SetRenderer("gl");
#endif
}

void WebGame::Shutdown() {
    if (phase == Phase::Stopped) {
        return;
    }
    phase = Phase::Stopped;
    emscripten_cancel_main_loop();
    emscripten_set_webglcontextlost_callback(options.canvas.c_str(), nullptr, EM_TRUE, nullptr);
    emscripten_set_webglcontextrestored_callback(options.canvas.c_str(), nullptr, EM_TRUE, nullptr);
    platform.Detach();
    if (BrindleGames::EventSystem::EventManager::TraceSink() == traceSink.get()) {
        BrindleGames::EventSystem::EventManager::SetTraceSink(nullptr);
    }
    // The engine goes first: its shutdown hooks may still save through the stores and content.
    renderer = nullptr;
    engine.reset();
    content.reset();
    // The preference store writes what is left as it goes.
    installed.reset();
    gpu.reset();
    traceSink.reset();
    if (logSink >= 0) {
        Engine::Logger::Get().RemoveSink(logSink);
        logSink = -1;
    }
    PersistentStorage::Sync();
    PageBridge::SetState("quit");
}

} // namespace WebApp
