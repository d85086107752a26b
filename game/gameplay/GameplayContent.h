// Registers every component type of the gameplay rules with its editor-set fields.
#pragma once

namespace Engine {
class ComponentRegistry;
class AssetRegistry;
}

namespace BrindleGames {

void RegisterGameplayContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

} // namespace BrindleGames
