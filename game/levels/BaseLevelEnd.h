// The level end at the far end of the first platform (stairs and top platform); touched by the guy.
#pragma once

#include "game/levels/Initializers.h"

#include "engine/core/SceneObject.h"

namespace BrindleGames::GamePlay::DesignElements::LevelEnds {

class BaseLevelEnd : public Base::BaseInteractableDesignElement<Base::LevelEndInitializer> {};

// Stands in for the level end until the stairs exist: it only takes its place.
class LevelEndPlaceholder final : public BaseLevelEnd {
public:
    void Initialize(std::shared_ptr<const Base::LevelEndInitializer> initializationData) override {
        BaseLevelEnd::Initialize(std::move(initializationData));
        GetTransform().SetPosition(InitializationData()->WorldPosition());
    }
    void DeInitialize() override {}
    void Interact() override {}
};

} // namespace BrindleGames::GamePlay::DesignElements::LevelEnds
