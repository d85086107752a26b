/*
 * Keeps a list of the scene's element spawners and passes each call for a platform on to them. The
 * list holds Ref handles, which test false once their spawner has gone, so every use goes through
 * Spawners, which filters those out.
 */
#include "game/levels/PlatformDesignElementSpawnersController.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace BrindleGames::GamePlay::DesignElements::Platforms {

void PlatformDesignElementSpawnersController::Awake() {
    Gather();
}

void PlatformDesignElementSpawnersController::Gather() {
    // Cleared first, so that gathering again replaces the list and no spawner is called twice.
    spawners.clear();
    for (Base::DesignElementSpawnerController* spawner :
         GetEngine().FindAllOfType<Base::DesignElementSpawnerController>()) {
        spawners.emplace_back(spawner);
    }
}

std::vector<Base::IDesignElementSpawner*> PlatformDesignElementSpawnersController::Spawners() const {
    std::vector<Base::IDesignElementSpawner*> alive;
    for (const auto& spawner : spawners) {
        if (Base::DesignElementSpawnerController* s = spawner.Get()) {
            alive.push_back(s);
        }
    }
    return alive;
}

void PlatformDesignElementSpawnersController::Initialize(
    const LevelCreation::Serializables::PlatformData& platformData,
    ModelParentTransformController& modelParentTransformController) {
    // One dead reference is enough to rebuild the whole list: if one of five has gone, the four
    // others are looked up again too.
    if (std::any_of(spawners.begin(), spawners.end(), [](const auto& s) { return !s; })) {
        Gather();
    }
    for (Base::IDesignElementSpawner* spawner : Spawners()) {
        spawner->Initialize(platformData, modelParentTransformController);
    }
}

// Works on the list as it stands, without gathering: spawners that have gone are left out.
void PlatformDesignElementSpawnersController::DeInitialize() {
    for (Base::IDesignElementSpawner* spawner : Spawners()) {
        spawner->DeInitialize();
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::Platforms
