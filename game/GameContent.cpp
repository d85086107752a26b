#include "game/GameContent.h"

#include "engine/registry/EngineContent.h"
#include "game/framework/FrameworkContent.h"

namespace BrindleGames {

void RegisterGameContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    Engine::RegisterEngineContent(components, assets);
    RegisterFrameworkContent(components, assets);
}

} // namespace BrindleGames
