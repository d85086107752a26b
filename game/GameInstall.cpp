#include "game/GameInstall.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "game/flow/FlowContent.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/Brindle.h"
#include "game/framework/SaveStorage.h"
#include "game/framework/SaveSystem.h"
#include "game/publishing/FrameworkSystem.h"
#include "game/publishing/PublishingHooks.h"
#include "game/ui/FlowWiring.h"
#include "game/ui/screens/ToastMessageWindow.h"
#include "game/ui/windows/WindowSystem.h"

namespace BrindleGames {

namespace {
// A short message on the toast strip, over whatever is on screen, without stopping the game.
void ShowToast(const std::string& message) {
    auto* windows = Brindle::GetSystem<Windows::WindowSystem>();
    if (auto* toast = windows ? windows->ForceGet<Windows::MainUISystem::ToastMessageWindow>() : nullptr) {
        // The window first: a strip on a window that was never shown is never seen.
        Windows::IWindowExtentions::Show(toast);
        toast->ShowPanel(message);
    }
}
} // namespace

InstalledGame InstallGame(Engine::Engine& engine, const Engine::DataFolder& data,
                          GameInstallOptions options) {
    // One process may run several engines (tests, headless sessions): start the process-wide
    // state afresh so nothing of the last one is reached.
    Brindle::ResetForNewEngine();
    Save::SaveSystem::ResetForNewEngine();
    ResetFlowForNewEngine();
    Publishing::PublishingHooks::Reset();

    InstallGameModules(engine, std::move(options.modules));

    InstalledGame installed;
    installed.preferences = std::make_unique<Engine::PreferenceStore>(
        data.FilePath(PreferencesFileName), [](std::string_view m) { Engine::Debug::LogError(m); },
        data.Writer());
    auto storage =
        std::make_unique<Save::SaveStorage>(data.Path(), *installed.preferences, ProductName, data.Writer());
    // The player hears of a save that did not reach the disk, so that it is not lost unawares.
    storage->onSaveFailed = [](const std::string& notice) {
        Engine::Guard("save failed notice", [&] { ShowToast(notice); });
    };
    engine.AdoptModule(std::move(storage));

    Windows::LinkInterfaceToFlow(engine);

    Publishing::FrameworkSystem::SetDataFolder(data.Path());
    Publishing::FrameworkSystem::SetRunningInEditor(options.editorMode);
    auto& hooks = Publishing::PublishingHooks::Current();
    hooks.highestLevelNumber = [] {
        auto* levels = Brindle::GetSystem<Levels::LevelSystem>();
        return levels ? levels->HighestLevelNumber() : 0;
    };
    hooks.showToast = ShowToast;
    return installed;
}

} // namespace BrindleGames
