/*
 * Runs each module's registration in turn on the same registries; only animation and audio define
 * data assets, so only they receive assets.
 */
#include "engine/registry/EngineContent.h"

namespace Engine {

void RegisterEngineContent(ComponentRegistry& components, AssetRegistry& assets) {
    RegisterUiContent(components);
    RegisterCameraContent(components);
    RegisterPhysicsContent(components);
    RegisterSplineContent(components);
    RegisterAnimationContent(components, assets);
    RegisterAudioContent(components, assets);
    RegisterPoolContent(components);
}

} // namespace Engine
