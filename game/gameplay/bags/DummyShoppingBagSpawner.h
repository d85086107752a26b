// Owns every carried bag of a level: makes the starting bags when the shopper appears, one more for
// each collected bag, and returns each to the pool once thrown, handed over or spent on a disguise.
#pragma once

#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/LevelCreationEvents.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/levels/LevelDataSpawnController.h"

#include "engine/core/Template.h"

#include <vector>

namespace BrindleGames::GamePlay::Characters {
class BaseCharacter;
class CharacterDummyBagController;
}

namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {

class BaseDummyShoppingBag;

class DummyShoppingBagSpawner final : public Levels::LevelDataSpawnController {
public:
    const Engine::Template* dummyShoppingBagTemplate = nullptr; // editor-set

    void OnEnable() override;
    void OnDisable() override;

    // Nothing: the bags come with the shopper (CharacterSpawnedEvent).
    void Spawn(const Levels::LevelData& data) override { (void)data; }
    void Desapwn() override;
    // One collected bag, pushed onto her stack.
    BaseDummyShoppingBag& Spawn();

    const std::vector<BaseDummyShoppingBag*>& SpawnedShoppingBags() const { return spawnedShoppingBags; }
    int InitialDummyBagCount() const { return initialDummyBagCount; }

    void OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e);
    void OnDummyShoppingBagThrown(const Events::DummyShoppingBagThrownEvent& e);
    void OnStepGirlDummyShoppingBagThrown(const Events::StepGirlDummyShoppingBagThrownEvent& e);
    void OnDisguiseStarted(const Managers::Events::DisguiseStartedEvent& e);
    void OnShoppingBagShrunk(const Events::ShoppingBagShrunkEvent& e) { (void)e; }

    // Creates that many starting bags on the remembered shopper.
    void SpawnInitialBags(int count);

private:
    BaseDummyShoppingBag& SpawnDummyShoppingBag(bool isInitial);
    void DespawnDummyShoppingBag(BaseDummyShoppingBag* bag);
    Characters::CharacterDummyBagController& Stack() const;

    std::vector<BaseDummyShoppingBag*> spawnedShoppingBags;
    int initialDummyBagCount = 0;
    Characters::BaseCharacter* character = nullptr;
    Engine::Ref<Engine::Component> characterRef;
};

} // namespace BrindleGames::GamePlay::DesignElements::ShoppingBags
