// Sits on the parent of a platform's model and owns its centre path: stretches the path to the
// platform's length and evaluates it for the spawners.
#pragma once

#include "game/levels/LevelRecords.h"

#include "engine/core/Component.h"
#include "engine/spline/SplinePath.h"

namespace BrindleGames::GamePlay::DesignElements::Platforms {

class ModelParentTransformController : public Engine::Component {
public:
    void Awake() override;

    // Moves the path's second point to (0, 0, length) and rebuilds the path and the model along it.
    virtual void Initialize(const LevelCreation::Serializables::PlatformData& platformData);
    virtual void DeInitialize() {}

    // The fraction goes to the path unchanged.
    Engine::Vec3 GetWorldPositionByPercent(float percent) const;

    Engine::SplinePath* SplinePath() const { return splinePath; }

private:
    Engine::SplinePath* splinePath = nullptr;
};

} // namespace BrindleGames::GamePlay::DesignElements::Platforms
