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

    // A pooled platform outlives the scene whose spawners it gathered: when one of them has gone,
    // the list is gathered afresh from the scenes open now.
    void Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                    ModelParentTransformController& modelParentTransformController);
    void DeInitialize();

    // The gathered spawners still alive.
    std::vector<Base::IDesignElementSpawner*> Spawners() const;

private:
    void Gather();

    std::vector<Engine::Ref<Base::DesignElementSpawnerController>> spawners;
};

} // namespace BrindleGames::GamePlay::DesignElements::Platforms
