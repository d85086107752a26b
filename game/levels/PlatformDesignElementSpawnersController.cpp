#include "game/levels/PlatformDesignElementSpawnersController.h"

#include "engine/core/Engine.h"

namespace BrindleGames::GamePlay::DesignElements::Platforms {

void PlatformDesignElementSpawnersController::Awake() {
    spawners.clear();
    for (Base::DesignElementSpawnerController* spawner :
         GetEngine().FindAllOfType<Base::DesignElementSpawnerController>()) {
        spawners.push_back(spawner);
    }
}

void PlatformDesignElementSpawnersController::Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                                                         ModelParentTransformController& modelParentTransformController) {
    for (Base::IDesignElementSpawner* spawner : spawners) {
        spawner->Initialize(platformData, modelParentTransformController);
    }
}

void PlatformDesignElementSpawnersController::DeInitialize() {
    for (Base::IDesignElementSpawner* spawner : spawners) {
        spawner->DeInitialize();
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::Platforms
