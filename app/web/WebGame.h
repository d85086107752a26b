// The game in a browser tab: boots the content packed into the page on the web platform, with the
// browser's OpenAL, vibration and IndexedDB-backed data folder, and runs one engine frame per
// animation frame. The page follows it through window.bagdash (PageBridge).
#pragma once

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/web/WebGlContext.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/storage/DataFolder.h"

#include <memory>
#include <optional>
#include <string>

namespace BrindleGames::EventSystem {
class EventTraceSink;
}

namespace WebApp {

struct GameOptions {
    // Where --preload-file put the repository's content/.
    std::string contentDir = "/content";
    // Empty: the first scene of the build list.
    std::string scene;
    std::string canvas = "#canvas";
    // Start without IndexedDB when it has not answered by then: in a folder of the session's own,
    // so that its late answer neither replaces what the game holds nor is written over by it.
    double storageTimeoutMs = 5000.0;
    // The quality levels the settings choose from (pixel-ratio cap, multisampling).
    std::string qualityAsset = "render/Quality";
};

class WebGame {
public:
    explicit WebGame(GameOptions options = {});
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // The GL context and the storage mount; the game itself boots from Frame once storage is read.
    bool Start(std::string& error);
    // One animation frame. False once the game has stopped (quit, or it failed to boot).
    bool Frame();
    // Ends the game: the engine shuts down (its quit and destroy hooks run) and saves are synced.
    void Shutdown();

    // The browser took the GPU away / gave it back: drawing stops, then starts again on a new
    // device; the game itself runs on meanwhile.
    void OnContextLost();
    void OnContextRestored();

private:
    enum class Phase { WaitingForStorage, Booting, Running, Stopped };
    // The start-up, a step per animation frame: the game and its content, the boot scene, the GPU.
    enum class BootStep { Game, Scene, Renderer, Done };
    // The next step of the start-up; false when the game cannot start.
    bool Boot(std::string& error);
    // persistent: IndexedDB has answered (or failed), so the game's folder is the one kept there.
    bool BootGame(std::string& error, bool persistent);
    void InstallGame();
    // The renderer on the canvas, with the quality level the settings chose.
    void StartRenderer();
    bool MakeDevice(std::string& error);

    GameOptions options;
    Phase phase = Phase::WaitingForStorage;
    BootStep bootStep = BootStep::Game;
    bool persistentData = false;
    std::string bootScene;
    double startedMs = 0.0;
    Engine::WebPlatform platform;
    Engine::WebGlContext gl;
    // Declared before the engine: the engine's shutdown still reaches content, stores and the GPU.
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    std::optional<Engine::DataFolder> data;
    // What the game's installation keeps alive (its preference store).
    std::shared_ptr<void> installed;
    std::shared_ptr<void> gpu; // the renderer's device, when the build has one
    void* renderer = nullptr;  // the engine's RenderSystem, when the build has one
    Engine::FramePacer pacer;
    std::unique_ptr<Engine::ContentLibrary> content;
    std::unique_ptr<BrindleGames::EventSystem::EventTraceSink> traceSink;
    std::unique_ptr<Engine::Engine> engine;
    int logSink = -1;
};

} // namespace WebApp
