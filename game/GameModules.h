// The engine modules the game runs on (UI input, physics, tweens, animation, assets, audio,
// haptics, the store review flow, the object pool), installed into an engine in frame order.
// The app, the headless runner and the tests all start the game this way.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/haptics/HapticsBackend.h"

#include <memory>

namespace BrindleGames {

// The application's product name: the data folder's name and the key of the save backup.
inline constexpr const char* ProductName = "BagDash";

struct GameModuleOptions {
    // Null: the silent backend (headless) / no haptics (desktop).
    std::unique_ptr<Engine::AudioBackend> audioBackend;
    std::unique_ptr<Engine::HapticsBackend> hapticsBackend;
};

// The engine owns what this installs; calling it twice does nothing the second time.
void InstallGameModules(Engine::Engine& engine, GameModuleOptions options = {});

} // namespace BrindleGames
