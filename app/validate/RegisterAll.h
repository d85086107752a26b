// The one place that tells the content readers about every component and asset type. The engine's
// modules and the game each add their registration call here.
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"

namespace Engine {

void RegisterAll(ComponentRegistry& components, AssetRegistry& assets);
// The rules between files of the content read with those types (run after ContentLibrary::LoadAll).
bool CheckAcrossFiles(ContentLibrary& library, ContentErrors& errors);

} // namespace Engine
