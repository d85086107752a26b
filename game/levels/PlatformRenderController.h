// The visible side of a platform: hands the record to the model's path controller.
#pragma once

#include "game/levels/ModelParentTransformController.h"

namespace BrindleGames::GamePlay::DesignElements::Platforms {

// Links a platform to the model controller that holds its path. Awake looks that controller up
// among the children, Initialize forwards the platform record to it, and Platform then fetches it
// through the getter to pass it to the element spawners.
class BasePlatformRenderController : public Engine::Component {
public:
    void Awake() override;
    virtual void Initialize(const LevelCreation::Serializables::PlatformData& platformData) = 0;
    virtual void DeInitialize() = 0;
    // Null when Awake found no such child. The getter shares its type's name, so the type has to
    // be written with Platforms:: inside this class.
    Platforms::ModelParentTransformController* ModelParentTransformController() const { return modelParentTransformController; }

protected:
    Platforms::ModelParentTransformController* modelParentTransformController = nullptr;
};

class PlatformRenderController final : public BasePlatformRenderController {
public:
    void Initialize(const LevelCreation::Serializables::PlatformData& platformData) override;
    // Nothing is undone here; the next Initialize sets the path's length again.
    void DeInitialize() override {}
};

} // namespace BrindleGames::GamePlay::DesignElements::Platforms
