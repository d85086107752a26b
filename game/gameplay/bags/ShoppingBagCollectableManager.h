// Turns a collected track bag into a carried bag that flies from where the track bag stood into the
// next free place in the shopper's hands.
#pragma once

#include "game/flow/GamePlayManager.h"
#include "game/framework/events/LevelCreationEvents.h"
#include "game/framework/events/ShoppingBagCollectedEvent.h"
#include "game/levels/TransformRecords.h"

#include "engine/core/Object.h"

namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {
class DummyShoppingBagSpawner;
}

namespace BrindleGames::GamePlay::Managers {

class ShoppingBagCollectableManager final : public GamePlayManager {
public:
    // Every new carried bag starts at this size, whatever either template says.
    static constexpr Engine::Vec3 CollectedBagScale{2.083f, 1.538f, 1.538f};

    void OnEnable() override;
    void OnDisable() override;
    void Initialize(const Levels::LevelData& data) override { (void)data; }
    void DeInitialize() override {}

    void OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e);
    void OnShoppingBagCollected(const DesignElements::Events::ShoppingBagCollectedEvent& e);

private:
    DesignElements::ShoppingBags::DummyShoppingBagSpawner& DummyShoppingBagSpawner();

    Characters::BaseCharacter* character = nullptr;
    Engine::Ref<Engine::Component> characterRef;
    Engine::Ref<DesignElements::ShoppingBags::DummyShoppingBagSpawner> dummyShoppingBagSpawner;
};

} // namespace BrindleGames::GamePlay::Managers
