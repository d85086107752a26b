// Registers the framework's authored types with the content registries: the settings asset and the
// systems that sit in the boot scene with their editor-set fields.
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace BrindleGames {

void RegisterFrameworkContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

} // namespace BrindleGames
