// The one place that tells the content readers about every component and asset type. The engine's
// modules and the game each add their registration call here.
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace Engine {

void RegisterAll(ComponentRegistry& components, AssetRegistry& assets);

} // namespace Engine
