// Links the interface to the game flow: the screens the flow shows and the level and game-state
// operations the buttons and tutorials call. The game calls it once per engine at start-up.
#pragma once

#include "engine/core/Engine.h"

namespace BrindleGames::Windows {

void LinkInterfaceToFlow(Engine::Engine& engine);

} // namespace BrindleGames::Windows
