// Registers the game flow's authored types: the state machine and its six state assets, the level
// system, catalogue, level assets and controllers, the scene, asset-loading and in-game pool
// systems, the win-effect pool and the boot loading screen.
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace BrindleGames {

void RegisterFlowContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

// Puts the flow's process-wide state back to a fresh launch (first-open flags of the level
// controllers, the asset handle holders), for a new engine in the same process.
void ResetFlowForNewEngine();

} // namespace BrindleGames
