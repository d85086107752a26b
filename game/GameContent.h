// Registers every component and data-asset type the content may name, the engine's and the game's,
// so that scenes, templates and assets can use them.
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace BrindleGames {

void RegisterGameContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

} // namespace BrindleGames
