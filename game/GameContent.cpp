#include "game/GameContent.h"

#include "game/framework/FrameworkContent.h"

namespace BrindleGames {

void RegisterGameContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    RegisterFrameworkContent(components, assets);
}

} // namespace BrindleGames
