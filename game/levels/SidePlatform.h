// A piece of platform beside the track at each girl's place, so that she has ground under her feet.
#pragma once

#include "game/levels/DesignElementSpawner.h"
#include "game/levels/Initializers.h"

namespace BrindleGames::GamePlay::DesignElements::Platforms {

class SidePlatform final : public Base::BaseDesignElement<Base::SidePlatformInitializer> {
public:
    void Initialize(std::shared_ptr<const Base::SidePlatformInitializer> initializationData) override;
    void DeInitialize() override {}
};

// Lateral distance of a girl (and her side platform) from the path point.
inline constexpr float SideDistance = 3.25f;

// World left for Left; every other alignment, Mid included, stands on the right.
Engine::Vec3 SideOf(Base::AlignmentType alignment);

// Places one side platform per girl record, on her side; a right-hand one is turned half a turn.
class SidePlatformSpawner final : public Base::BaseDesignElementSpawner<SidePlatform> {
public:
    void Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                    ModelParentTransformController& modelParentTransformController) override;
};

} // namespace BrindleGames::GamePlay::DesignElements::Platforms
