/*
 * Places a level's bags, bins and girls along the track from the platform's records. For each
 * record a spawner turns the path percentage into a world position, takes an element through
 * TakeElement, hands it an initializer with that position and lists it in spawnedElements. The bag
 * spawner also listens for collected bags while it is enabled and gives each one back through
 * Despawn, so a bag can leave before the rest.
 */
#include "game/levels/TrackElementSpawners.h"

#include "game/levels/ModelParentTransformController.h"
#include "game/levels/TransformRecords.h"
#include "game/levels/SidePlatform.h"
// Only for the conversion of the event's bag to the element this spawner placed: that header needs
// nothing beyond this folder and the engine core.
#include "game/gameplay/bags/ShoppingBag.h"

namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {

using EventSystem::EventManager;

// Must stay paired with OnDisable, which removes the same handler.
void ShoppingBagSpawner::OnEnable() { EventManager::RegisterHandler<&ShoppingBagSpawner::OnShoppingBagCollected>(this); }

void ShoppingBagSpawner::OnDisable() { EventManager::UnregisterHandler<&ShoppingBagSpawner::OnShoppingBagCollected>(this); }

void ShoppingBagSpawner::OnShoppingBagCollected(const Events::ShoppingBagCollectedEvent& e) {
    // An event that carries no bag is ignored.
    if (BaseShoppingBag* bag = e.ShoppingBag()) {
        Despawn(*bag);
    }
}

void ShoppingBagSpawner::Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                                    Platforms::ModelParentTransformController& modelParentTransformController) {
    for (const auto& record : platformData.ShoppingBagData()) {
        // The offset is added after the path lookup, so it does not turn with the path: an offset
        // of (0, 1, 0) puts the bag one unit along world y from its path point.
        Engine::Vec3 position = modelParentTransformController.GetWorldPositionByPercent(record.Percent()) + record.Offset();
        ShoppingBagElement& bag = TakeElement();
        // Listed before Initialize, so the bag already counts as spawned while its own
        // initialisation runs.
        spawnedElements.push_back(&bag);
        bag.Initialize(Base::ShoppingBagInitializer::Create(position));
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::ShoppingBags

namespace BrindleGames::GamePlay::DesignElements::Trashes {

void TrashSpawner::Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                              Platforms::ModelParentTransformController& modelParentTransformController) {
    for (const auto& record : platformData.TrashData()) {
        Engine::Vec3 position = modelParentTransformController.GetWorldPositionByPercent(record.Percent()) + record.Offset();
        TrashElement& trash = TakeElement();
        trash.Initialize(Base::TrashInitializer::Create(position));
        spawnedElements.push_back(&trash);
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::Trashes

namespace BrindleGames::GamePlay::DesignElements::Girls {

void GirlSpawner::Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                             Platforms::ModelParentTransformController& modelParentTransformController) {
    for (const auto& record : platformData.GirlData()) {
        // The record's side picks the direction and SideDistance the length, so girls on one side
        // all stand equally far from their path points.
        Engine::Vec3 position = modelParentTransformController.GetWorldPositionByPercent(record.Percent()) +
                                Platforms::SideOf(record.Alignment()) * Platforms::SideDistance;
        GirlElement& girl = TakeElement();
        spawnedElements.push_back(&girl);
        girl.Initialize(Base::GirlInitializer::Create(position, record.InitialHealth()));
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::Girls
