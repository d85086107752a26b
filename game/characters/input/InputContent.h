// Registers the input system and the input surface, so that the boot scene can name them.
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace BrindleGames {

void RegisterInputContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

} // namespace BrindleGames
