/*
 * Finds the path above the platform's model, stretches it to the record's length and answers
 * position queries along it. Initialize has to run before positions are asked for, or they follow
 * the path's previous length.
 */
#include "game/levels/ModelParentTransformController.h"

#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace BrindleGames::GamePlay::DesignElements::Platforms {

void ModelParentTransformController::Awake() {
    splinePath = GetSceneObject().GetComponentInParent<Engine::SplinePath>(true);
}

void ModelParentTransformController::Initialize(const LevelCreation::Serializables::PlatformData& platformData) {
    if (!splinePath) {
        throw std::runtime_error("platform model '" + Name() + "' has no path");
    }
    // Only the point at index 1 moves: a length of 20 puts it at (0, 0, 20). Rebuild follows so
    // that the path takes up the moved point.
    splinePath->SetPointPosition(1, Engine::Vec3(0.f, 0.f, platformData.Length()));
    splinePath->Rebuild();
}

Engine::Vec3 ModelParentTransformController::GetWorldPositionByPercent(float percent) const {
    if (!splinePath) {
        throw std::runtime_error("platform model '" + Name() + "' has no path");
    }
    return splinePath->EvaluatePosition(percent);
}

} // namespace BrindleGames::GamePlay::DesignElements::Platforms
