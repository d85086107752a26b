// Registers every component and data-asset type of the game (and of the engine) with the content
// registries, so that scenes, templates and assets can name them.
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace BrindleGames {

void RegisterGameContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

} // namespace BrindleGames
