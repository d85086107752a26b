// Drives the design-element spawners of the scene for one platform: they place that platform's
// record along its path and clear it again.
#pragma once

#include "game/levels/DesignElementSpawner.h"

#include <vector>

namespace BrindleGames::GamePlay::DesignElements::Platforms {

class PlatformDesignElementSpawnersController : public Engine::Component {
public:
    // Gathers every active spawner once per platform instance; a pooled platform keeps its list.
    void Awake() override;

    void Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                    ModelParentTransformController& modelParentTransformController);
    void DeInitialize();

    const std::vector<Base::IDesignElementSpawner*>& Spawners() const { return spawners; }

private:
    std::vector<Base::IDesignElementSpawner*> spawners;
};

} // namespace BrindleGames::GamePlay::DesignElements::Platforms
