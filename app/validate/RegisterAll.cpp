#include "app/validate/RegisterAll.h"

namespace Engine {

void RegisterAll(ComponentRegistry& components, AssetRegistry& assets) {
    // Engine modules with authored components register here as they arrive, e.g.
    // RegisterPhysicsComponents(components); and the game adds RegisterGameContent(components, assets).
    (void)components;
    (void)assets;
}

} // namespace Engine
