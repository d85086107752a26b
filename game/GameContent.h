// Registers every component and data-asset type the content may name, the engine's and the game's,
// so that scenes, templates and assets can use them.
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"

namespace BrindleGames {

void RegisterGameContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

// The rules between files that no single file's reader can check (a level and the templates that
// build it), over the content the library has read; false, with the problems in errors, when one fails.
bool CheckGameContentAcrossFiles(Engine::ContentLibrary& library, Engine::ContentErrors& errors);

} // namespace BrindleGames
