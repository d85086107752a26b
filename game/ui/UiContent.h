// Registers the interface's components (windows, screens, buttons, tutorials and their services)
// with their editor-set fields, so that templates and scenes can name them.
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace BrindleGames {

void RegisterUiContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

} // namespace BrindleGames
