// One stretch of track built from a platform record: its path is stretched to the record's length and
// the scene's design-element spawners place the record's elements along it.
#pragma once

#include "game/levels/PlatformDesignElementSpawnersController.h"
#include "game/levels/PlatformRenderController.h"

namespace BrindleGames::GamePlay::DesignElements::Platforms {

class BasePlatform : public Engine::Component {
public:
    void Awake() override;
    virtual void Initialize(const LevelCreation::Serializables::PlatformData& platformData) = 0;
    virtual void DeInitialize() = 0;
    BasePlatformRenderController* RenderController() const { return renderController; }

protected:
    BasePlatformRenderController* renderController = nullptr;
    PlatformDesignElementSpawnersController* designElementSpawnersController = nullptr;
};

class Platform final : public BasePlatform {
public:
    void Initialize(const LevelCreation::Serializables::PlatformData& platformData) override;
    void DeInitialize() override;
};

} // namespace BrindleGames::GamePlay::DesignElements::Platforms
