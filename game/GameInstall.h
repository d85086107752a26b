// Starts the game on an engine: fresh process-wide state, the engine modules, the save storage in
// the data folder, and the links between subsystems that do not know each other (interface and
// flow, publishing bridge and the rest). The desktop app, the web page, the headless runner and the
// tests all start the game through it, before the boot scene loads.
#pragma once

#include "engine/core/Engine.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameModules.h"

#include <memory>
#include <string_view>

namespace BrindleGames {

struct GameInstallOptions {
    GameModuleOptions modules;
    // Answer the advert requests as the authoring tool would (the runner's --editor-mode).
    bool editorMode = false;
};

// The preference store's file in the data folder.
inline constexpr std::string_view PreferencesFileName = "Preferences.json";

// What the installed game holds on to; keep it alive for as long as the engine runs.
struct InstalledGame {
    std::unique_ptr<Engine::PreferenceStore> preferences;
};

InstalledGame InstallGame(Engine::Engine& engine, const Engine::DataFolder& data,
                          GameInstallOptions options = {});

} // namespace BrindleGames
