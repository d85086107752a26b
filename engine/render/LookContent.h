// Registers the components that dress props up beyond a single renderer: palette tints and
// blend-shape poses.
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace Engine {

void RegisterLookContent(ComponentRegistry& components, AssetRegistry& assets);

} // namespace Engine
