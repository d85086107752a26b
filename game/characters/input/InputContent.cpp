/*
 * Ties each component type to a name string; the asset registry stays unused because only
 * components are registered here.
 */
#include "game/characters/input/InputContent.h"

#include "game/characters/input/InputCanvas.h"
#include "game/characters/input/InputSystem.h"

namespace BrindleGames {

void RegisterInputContent(Engine::ComponentRegistry& components, Engine::AssetRegistry&) {
    using namespace GamePlay::Characters::Inputs;
    components.Register<InputSystem>("InputSystem");
    components.Register<InputCanvas>("InputCanvas");
}

} // namespace BrindleGames
