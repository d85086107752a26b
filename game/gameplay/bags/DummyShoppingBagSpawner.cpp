/*
 * Creates carried bags from the object pool, hands them to the shopper's stack and takes them back
 * when an event reports them used up. The spawned shopper has to be announced first, because each
 * new bag is attached to the stack found through her. Starting bags and collected bags go through
 * the same creation path and differ in the isInitial flag. The list of spawned bags decides what
 * may be returned: a bag missing from it is ignored, so a late or repeated event does no harm.
 */
#include "game/gameplay/bags/DummyShoppingBagSpawner.h"

#include "game/characters/shopper/BaseCharacter.h"
#include "game/gameplay/CurrentLevel.h"
#include "game/gameplay/bags/CharacterDummyBagController.h"
#include "game/gameplay/bags/DummyShoppingBag.h"
#include "game/levels/LevelData.h"

#include "engine/core/Engine.h"
#include "engine/pool/ObjectPool.h"

#include <algorithm>
#include <stdexcept>

namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {

using EventSystem::EventManager;

// Must mirror OnDisable handler for handler, or a disabled spawner would go on receiving events.
void DummyShoppingBagSpawner::OnEnable() {
    EventManager::RegisterHandler<&DummyShoppingBagSpawner::OnCharacterSpawned>(this);
    EventManager::RegisterHandler<&DummyShoppingBagSpawner::OnDummyShoppingBagThrown>(this);
    EventManager::RegisterHandler<&DummyShoppingBagSpawner::OnStepGirlDummyShoppingBagThrown>(this);
    EventManager::RegisterHandler<&DummyShoppingBagSpawner::OnDisguiseStarted>(this);
    EventManager::RegisterHandler<&DummyShoppingBagSpawner::OnShoppingBagShrunk>(this);
}

void DummyShoppingBagSpawner::OnDisable() {
    EventManager::UnregisterHandler<&DummyShoppingBagSpawner::OnCharacterSpawned>(this);
    EventManager::UnregisterHandler<&DummyShoppingBagSpawner::OnDummyShoppingBagThrown>(this);
    EventManager::UnregisterHandler<&DummyShoppingBagSpawner::OnStepGirlDummyShoppingBagThrown>(this);
    EventManager::UnregisterHandler<&DummyShoppingBagSpawner::OnDisguiseStarted>(this);
    EventManager::UnregisterHandler<&DummyShoppingBagSpawner::OnShoppingBagShrunk>(this);
}

void DummyShoppingBagSpawner::OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e) {
    character = e.Character();
    // The raw pointer is what calls go through; the ref beside it tells whether the shopper still
    // exists.
    characterRef = Engine::Ref<Engine::Component>(character);
    const Levels::LevelData* level = CurrentLevelData();
    const int initial = level ? level->CharacterData().InitialDummyShoppingBagCount() : 0;
    // She can carry at most the bags she starts with and every bag of the level: made now, while the
    // level loads, instead of in the frame she picks one up.
    if (dummyShoppingBagTemplate && level) {
        // Starting with 2 bags on a level whose platforms hold 3 and 4 gives 9.
        int most = initial;
        for (const auto& platform : level->PlatformData()) {
            most += static_cast<int>(platform.ShoppingBagData().size());
        }
        Engine::ObjectPool::Of(GetEngine()).Prewarm(*dummyShoppingBagTemplate, most);
        spawnedShoppingBags.reserve(static_cast<size_t>(most));
    }
    // Runs after the prewarming so that the starting bags already come out of the filled pool.
    SpawnInitialBags(initial);
}

void DummyShoppingBagSpawner::SpawnInitialBags(int count) {
    // The count is replaced, not added to, so a second call leaves the number of its own bags
    // here.
    initialDummyBagCount = count;
    for (int i = 0; i < count; ++i) {
        SpawnDummyShoppingBag(true);
    }
}

BaseDummyShoppingBag& DummyShoppingBagSpawner::Spawn() { return SpawnDummyShoppingBag(false); }

// Looks the stack up afresh on each call, so a newly spawned shopper is picked up without further
// work. It throws rather than returning null, and callers can use the result unchecked.
Characters::CharacterDummyBagController& DummyShoppingBagSpawner::Stack() const {
    if (!characterRef || !character) {
        throw std::runtime_error("carried bags asked for before a shopper was spawned");
    }
    auto* stack = dynamic_cast<Characters::CharacterDummyBagController*>(character->DummyBagController());
    if (!stack) {
        throw std::runtime_error("shopper '" + character->Name() + "' has no CharacterDummyBagController");
    }
    return *stack;
}

BaseDummyShoppingBag& DummyShoppingBagSpawner::SpawnDummyShoppingBag(bool isInitial) {
    if (!dummyShoppingBagTemplate) {
        throw std::runtime_error("DummyShoppingBagSpawner '" + Name() + "' has no dummyShoppingBagTemplate");
    }
    // Fetched before the pool is touched: if there is no shopper or no stack, the exception leaves
    // no bag behind.
    Characters::CharacterDummyBagController& stack = Stack();
    Engine::ObjectPool& pool = Engine::ObjectPool::Of(GetEngine());
    Engine::SceneObject& instance = pool.Spawn(*dummyShoppingBagTemplate, &stack.ShoppingBagsParent(), false);
    auto* bag = instance.GetComponent<BaseDummyShoppingBag>();
    if (!bag) {
        // The instance goes back to the pool before the throw, since it is not in the list yet and
        // nothing else would return it.
        pool.Despawn(instance);
        throw std::runtime_error("the carried-bag template carries no BaseDummyShoppingBag");
    }
    // Initialize resets local rotation and scale, so it has to run before the stack receives the
    // bag and not after.
    bag->Initialize(DummyShoppingBagInitializer::Create(isInitial));
    spawnedShoppingBags.push_back(bag);
    stack.Add(*bag, isInitial);
    return *bag;
}

void DummyShoppingBagSpawner::DespawnDummyShoppingBag(BaseDummyShoppingBag* bag) {
    // The search compares addresses without touching the bag, so a pointer to a bag that is
    // already gone can be passed in. Null is turned away as well.
    auto it = std::find(spawnedShoppingBags.begin(), spawnedShoppingBags.end(), bag);
    if (!bag || it == spawnedShoppingBags.end()) {
        return; // not one of this level's bags (already gone with the level)
    }
    // Removed from the list before it is shut down, so a second request for the same bag finds
    // nothing and the pool gets it once.
    spawnedShoppingBags.erase(it);
    bag->DeInitialize();
    Engine::ObjectPool::Of(GetEngine()).Despawn(bag->GetSceneObject());
}

void DummyShoppingBagSpawner::Desapwn() {
    std::vector<BaseDummyShoppingBag*> bags;
    // The list is emptied before the loop starts. A despawn request arriving meanwhile then finds
    // no match and cannot disturb the iteration.
    bags.swap(spawnedShoppingBags);
    for (BaseDummyShoppingBag* bag : bags) {
        bag->DeInitialize();
        Engine::ObjectPool::Of(GetEngine()).Despawn(bag->GetSceneObject());
    }
}

void DummyShoppingBagSpawner::OnDummyShoppingBagThrown(const Events::DummyShoppingBagThrownEvent& e) {
    DespawnDummyShoppingBag(e.DummyShoppingBag());
}

void DummyShoppingBagSpawner::OnStepGirlDummyShoppingBagThrown(const Events::StepGirlDummyShoppingBagThrownEvent& e) {
    DespawnDummyShoppingBag(e.DummyShoppingBag());
}

// The event names the bag spent on the disguise; if it carries none, nothing is despawned.
void DummyShoppingBagSpawner::OnDisguiseStarted(const Managers::Events::DisguiseStartedEvent& e) {
    DespawnDummyShoppingBag(e.DummyShoppingBag());
}

} // namespace BrindleGames::GamePlay::DesignElements::ShoppingBags
