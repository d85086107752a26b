#include "app/desktop/DesktopGame.h"

#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/render/GlDevice.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolder.h"
#include "game/GameContent.h"
#include "game/GameInstall.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace Desktop {

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The tools sit beside this program: name them as they can be typed from the current folder, so
// that the hint can be copied as it stands (they are rarely on the PATH).
std::string Beside(const char* tool) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) {
        return tool;
    }
    const std::filesystem::path path = self.parent_path() / tool;
    const std::filesystem::path relative = std::filesystem::relative(path, ec);
    if (ec || relative.empty() || *relative.begin() == "..") {
        return path.string();
    }
    return (std::filesystem::path(".") / relative).string();
}

int NoWindow(const std::string& why) {
    std::fprintf(stderr,
                 "bagdash: cannot open the game window: %s.\n"
                 "  To look at the game without a display:  %s --frames 240 --out game.png\n"
                 "  To play it headless with a script:      %s run --seconds 10 --print-events\n",
                 why.c_str(), Beside("bagdash-screenshot").c_str(), Beside("bagdash").c_str());
    // Not 2, which the runner uses for "condition not met": 77 is the usual "cannot run here" code,
    // the same as bagdash-screenshot without an EGL device.
    return 77;
}

} // namespace

int RunDesktopGame(const std::string& contentDir) {
    if (!HasDisplay()) {
        return NoWindow("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    // Before the window: a second copy of the game on the same saves stops here, with no window
    // flashing up, and touches none of the first one's files.
    Engine::DataFolder data = Engine::DataFolder::ForProduct(BrindleGames::ProductName);
    if (!data.IsReady()) {
        std::fprintf(stderr, "bagdash: %s\n", data.Error().c_str());
        return 1;
    }
    Engine::DesktopPlatform platform;
    std::string error;
    if (!platform.Open({}, error)) {
        return NoWindow(error);
    }
    Engine::GlDevice device;
    if (!device.Initialize(error)) {
        std::fprintf(stderr, "bagdash: the renderer could not start: %s\n", error.c_str());
        return 1;
    }
    Engine::RenderSystem renderer(&device);
    if (!renderer.SetContentFolder(contentDir, error)) {
        Engine::Debug::LogWarning("no text: " + error);
    }

    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    BrindleGames::RegisterGameContent(components, assets);
    Engine::ContentLibrary content(contentDir, components, assets);
    // The settings name a level when the boot scene wakes; the window follows from the next frame.
    Engine::ContentErrors qualityErrors;
    const auto* qualityLevels =
        content.LoadAsset<Engine::RenderQuality>(Engine::RenderQualityAsset, qualityErrors);
    if (!qualityLevels) {
        Engine::Debug::LogError("quality levels: " + qualityErrors.ToString());
    }
    platform.SetQualityLevels(qualityLevels, Engine::RenderQualityAsset);
    int code = 0;
    {
        Engine::Engine engine;
        BrindleGames::GameInstallOptions options;
        options.modules.audioBackend = std::make_unique<Engine::OpenAlAudioBackend>();
        BrindleGames::InstalledGame installed = BrindleGames::InstallGame(engine, data, std::move(options));
        std::string scene;
        std::string problem;
        bool attached = content.AttachToBoot(engine, scene, problem);
        // The first frame must already know the window's size, as on a phone.
        float dt = 0.f;
        if (!attached || !platform.BeginFrame(engine, dt) || !engine.Scenes().LoadScene(scene)) {
            std::fprintf(stderr, "bagdash: the game could not boot: %s\n",
                         problem.empty() ? "see the errors above" : problem.c_str());
            code = 1;
        } else {
            engine.AddModule(renderer);
            while (Engine::RunFrame(platform, engine)) {
            }
            engine.RemoveModule(renderer);
        }
    }
    return code;
}

} // namespace Desktop
