/*
 * Answers the collection of a track bag by having the spawner make a carried bag, moving it to
 * where the track bag stood and starting its flight to the hands. It needs to have heard of the
 * shopper first, since her stack supplies both the destination and the parent. The order within
 * the handler matters: the free place is worked out before the new bag is added, and the start
 * pose is set before the flight reads it.
 */
#include "game/gameplay/bags/ShoppingBagCollectableManager.h"

#include "game/characters/shopper/BaseCharacter.h"
#include "game/gameplay/bags/CharacterDummyBagController.h"
#include "game/gameplay/bags/DummyShoppingBag.h"
#include "game/gameplay/bags/DummyShoppingBagSpawner.h"
#include "game/gameplay/bags/ShoppingBag.h"

#include "engine/core/Engine.h"
#include "engine/render/PaletteTint.h"

#include <stdexcept>

namespace BrindleGames::GamePlay::Managers {

using EventSystem::EventManager;

void ShoppingBagCollectableManager::OnEnable() {
    EventManager::RegisterHandler<&ShoppingBagCollectableManager::OnCharacterSpawned>(this);
    EventManager::RegisterHandler<&ShoppingBagCollectableManager::OnShoppingBagCollected>(this);
}

void ShoppingBagCollectableManager::OnDisable() {
    EventManager::UnregisterHandler<&ShoppingBagCollectableManager::OnCharacterSpawned>(this);
    EventManager::UnregisterHandler<&ShoppingBagCollectableManager::OnShoppingBagCollected>(this);
}

void ShoppingBagCollectableManager::OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e) {
    character = e.Character();
    characterRef = Engine::Ref<Engine::Component>(character);
}

// Searches the scene on first use and keeps the result in a ref. If that spawner is destroyed the
// ref turns empty and the next call searches again.
DesignElements::ShoppingBags::DummyShoppingBagSpawner& ShoppingBagCollectableManager::DummyShoppingBagSpawner() {
    if (!dummyShoppingBagSpawner) {
        dummyShoppingBagSpawner = GetEngine().FindFirstOfType<DesignElements::ShoppingBags::DummyShoppingBagSpawner>();
        if (!dummyShoppingBagSpawner) {
            throw std::runtime_error("no DummyShoppingBagSpawner in the scene");
        }
    }
    return *dummyShoppingBagSpawner;
}

void ShoppingBagCollectableManager::OnShoppingBagCollected(const DesignElements::Events::ShoppingBagCollectedEvent& e) {
    if (!characterRef || !character) {
        throw std::runtime_error("a bag was collected before a shopper was spawned");
    }
    // Checked before a bag is spawned, so a shopper without this kind of stack causes an exception
    // and no stray bag.
    auto* stack = dynamic_cast<Characters::CharacterDummyBagController*>(character->DummyBagController());
    if (!stack) {
        throw std::runtime_error("shopper '" + character->Name() + "' has no CharacterDummyBagController");
    }
    // Computed before the new bag joins the stack: the place depends on the count only.
    const TransformData target = stack->GetTransformDataForNewDummy();
    DesignElements::ShoppingBags::BaseDummyShoppingBag& bag = DummyShoppingBagSpawner().Spawn();
    Engine::Transform& bagTransform = bag.GetTransform();
    // The spawner created the bag as a child of the hands. Once it has no parent, its local scale
    // is also its world scale, which is what the fly-in takes as its start.
    bagTransform.SetParent(nullptr, true);
    bagTransform.SetPosition(e.TransformData().Position());
    bagTransform.SetRotation(e.TransformData().Rotation());
    // Position and rotation come from the event, but its scale is passed over in favour of the
    // fixed size.
    bagTransform.SetLocalScale(CollectedBagScale);
    // The bag in her hands is the one she picked up: same shop colour.
    if (e.ShoppingBag()) {
        Engine::PaletteTint::CopyColour(e.ShoppingBag()->GetSceneObject(), bag.GetSceneObject());
    }
    if (auto* animation = bag.AnimationController()) {
        // Started last because the flight takes the bag's present pose as its beginning. The
        // target is copied into the task, so the local may go out of scope.
        animation->MoveToParentArm(stack->ShoppingBagsParent(), target);
    }
}

} // namespace BrindleGames::GamePlay::Managers
