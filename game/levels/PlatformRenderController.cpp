#include "game/levels/PlatformRenderController.h"

#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace BrindleGames::GamePlay::DesignElements::Platforms {

void BasePlatformRenderController::Awake() {
    // The first one among the children, as the model is authored below the platform's root.
    modelParentTransformController =
        GetSceneObject().GetComponentInChildren<Platforms::ModelParentTransformController>(true);
}

void PlatformRenderController::Initialize(const LevelCreation::Serializables::PlatformData& platformData) {
    if (!modelParentTransformController) {
        throw std::runtime_error("platform '" + Name() + "' has no model parent");
    }
    modelParentTransformController->Initialize(platformData);
}

} // namespace BrindleGames::GamePlay::DesignElements::Platforms
