/*
 * Brings up one game session in a fixed order: clear process-wide state, install modules, build
 * the storage objects, then fill in the publishing settings and hooks. The hooks are closures that
 * capture nothing and look their systems up when called, so they can be set before any scene has
 * created those systems.
 */
#include "game/GameInstall.h"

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

InstalledGame InstallGame(Engine::Engine& engine, const Engine::DataFolder& data,
                          GameInstallOptions options) {
    // One process may run several engines (tests, headless sessions): start the process-wide
    // state afresh so nothing of the last one is reached.
    Brindle::ResetForNewEngine();
    Save::SaveSystem::ResetForNewEngine();
    ResetFlowForNewEngine();
    // The hooks must be cleared before the assignments further down, which fill in the current
    // set; a reset after them would drop both closures.
    Publishing::PublishingHooks::Reset();

    InstallGameModules(engine, std::move(options.modules));

    InstalledGame installed;
    // Held by pointer because SaveStorage below receives a reference to the store: returning
    // InstalledGame moves the pointer, while the store stays at the same address.
    installed.preferences = std::make_unique<Engine::PreferenceStore>(
        data.FilePath(PreferencesFileName), [](std::string_view m) { Engine::Debug::LogError(m); },
        data.Writer());
    engine.AdoptModule(
        std::make_unique<Save::SaveStorage>(data.Path(), *installed.preferences, ProductName, data.Writer()));

    Windows::LinkInterfaceToFlow(engine);

    Publishing::FrameworkSystem::SetDataFolder(data.Path());
    Publishing::FrameworkSystem::SetRunningInEditor(options.editorMode);
    auto& hooks = Publishing::PublishingHooks::Current();
    hooks.highestLevelNumber = [] {
        auto* levels = Brindle::GetSystem<Levels::LevelSystem>();
        // With no level system yet, the answer is 0 rather than a failure.
        return levels ? levels->HighestLevelNumber() : 0;
    };
    hooks.showToast = [](const std::string& message) {
        auto* windows = Brindle::GetSystem<Windows::WindowSystem>();
        if (auto* toast =
                windows ? windows->ForceGet<Windows::MainUISystem::ToastMessageWindow>() : nullptr) {
            // The window first: a strip on a window that was never shown is never seen.
            Windows::IWindowExtentions::Show(toast);
            toast->ShowPanel(message);
        }
    };
    return installed;
}

} // namespace BrindleGames
