// The spawners of the collectable bags, the trash bins and the girls. Each finds, on the instances of
// its template, the element that takes its initializer; the elements themselves belong to the
// gameplay rules.
#pragma once

#include "game/framework/events/ShoppingBagCollectedEvent.h"
#include "game/levels/DesignElementSpawner.h"
#include "game/levels/Initializers.h"

namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {

using ShoppingBagElement = Base::BaseDesignElement<Base::ShoppingBagInitializer>;

// Bags at their path point plus the record's world offset; a collected bag goes back to the pool.
class ShoppingBagSpawner : public Base::BaseDesignElementSpawner<ShoppingBagElement> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                    Platforms::ModelParentTransformController& modelParentTransformController) override;
    // A collected bag leaves the track before the level ends.
    void Despawn(ShoppingBagElement& bag) { DespawnElement(bag); }
    void OnShoppingBagCollected(const Events::ShoppingBagCollectedEvent& e);
};

} // namespace BrindleGames::GamePlay::DesignElements::ShoppingBags

namespace BrindleGames::GamePlay::DesignElements::Trashes {

using TrashElement = Base::BaseDesignElement<Base::TrashInitializer>;

// Bins at their path point plus the record's world offset; listed once initialised.
class TrashSpawner : public Base::BaseDesignElementSpawner<TrashElement> {
public:
    void Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                    Platforms::ModelParentTransformController& modelParentTransformController) override;
};

} // namespace BrindleGames::GamePlay::DesignElements::Trashes

namespace BrindleGames::GamePlay::DesignElements::Girls {

using GirlElement = Base::BaseDesignElement<Base::GirlInitializer>;

// Girls beside the track on their side, at their side platform.
class GirlSpawner : public Base::BaseDesignElementSpawner<GirlElement> {
public:
    void Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                    Platforms::ModelParentTransformController& modelParentTransformController) override;
};

} // namespace BrindleGames::GamePlay::DesignElements::Girls
