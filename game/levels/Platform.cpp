/*
 * Sets up a platform in two stages, first its path and then the elements along it, using the two
 * controllers that Awake finds on the same object.
 */
#include "game/levels/Platform.h"

#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace BrindleGames::GamePlay::DesignElements::Platforms {

void BasePlatform::Awake() {
    renderController = GetComponent<BasePlatformRenderController>();
    designElementSpawnersController = GetComponent<PlatformDesignElementSpawnersController>();
}

void Platform::Initialize(const LevelCreation::Serializables::PlatformData& platformData) {
    if (!renderController || !designElementSpawnersController) {
        throw std::runtime_error("platform '" + Name() + "' lacks its render or spawners controller");
    }
    // This stretches the path to the record's length. The spawners below ask the model for
    // positions on it, so running them first would place elements along the old length.
    renderController->Initialize(platformData);
    ModelParentTransformController* model = renderController->ModelParentTransformController();
    if (!model) {
        throw std::runtime_error("platform '" + Name() + "' has no model parent");
    }
    designElementSpawnersController->Initialize(platformData, *model);
}

void Platform::DeInitialize() {
    // Missing controllers are skipped here instead of throwing, so a platform that Initialize
    // refused can still be cleared.
    if (renderController) {
        renderController->DeInitialize();
    }
    if (designElementSpawnersController) {
        designElementSpawnersController->DeInitialize();
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::Platforms
