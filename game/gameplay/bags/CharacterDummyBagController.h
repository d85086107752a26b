// The stack of carried bags in the shopper's hands: their order and count, taking the newest one
// off, and where in her hands the next one goes (a fan that alternates sides).
#pragma once

#include "game/characters/shopper/CharacterExtensionPoints.h"
#include "game/levels/TransformRecords.h"

#include "engine/core/SceneObject.h"

#include <vector>

namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {
class BaseDummyShoppingBag;
}

namespace BrindleGames::GamePlay::Characters {

class CharacterDummyBagController : public BaseCharacterDummyBagController {
public:
    Engine::Ref<Engine::SceneObject> shoppingBagsParent; // editor-set: the anchor in her hands
    Engine::Ref<Engine::SceneObject> rightHandTransform; // editor-set: bags wait here before a throw
    float placementOffset = 0.3f;
    Engine::Vec3 placementOffsetVector{0.075f, 0.016f, 0.f};

    // Unit rotation of the fan from her facing at this level.
    void Initialize() override;
    // Forgets the bags; the carried-bag spawner returns them to the pool.
    void DeInitialize() override { dummyShoppingBags.clear(); }
    int DummyBagCount() const override { return CurrentDummyBagCount(); }

    int CurrentDummyBagCount() const { return static_cast<int>(dummyShoppingBags.size()); }
    // The bag's object is named after the new count ("1" for the first).
    void Add(DesignElements::ShoppingBags::BaseDummyShoppingBag& dummyShoppingBag, bool isInitial);
    void Remove(DesignElements::ShoppingBags::BaseDummyShoppingBag& dummyShoppingBag);
    // Takes the newest bag off the stack. Callers check the count first: an empty stack throws.
    DesignElements::ShoppingBags::BaseDummyShoppingBag& GetLatest();
    // The place of the next bag relative to the anchor, from the count before it is added.
    TransformData GetTransformDataForNewDummy() const;

    // The anchors; a template without them is an authoring error and throws.
    Engine::Transform& ShoppingBagsParent() const;
    Engine::Transform& RightHandTransform() const;
    const std::vector<DesignElements::ShoppingBags::BaseDummyShoppingBag*>& DummyShoppingBags() const {
        return dummyShoppingBags;
    }
    Engine::Vec3 UnitRotation() const { return unitRotation; }

private:
    std::vector<DesignElements::ShoppingBags::BaseDummyShoppingBag*> dummyShoppingBags;
    Engine::Vec3 unitRotation{0.f};
};

// The fan's placement for n bags already carried, with the given unit rotation (Euler degrees).
TransformData FanPlacement(int n, float placementOffset, Engine::Vec3 placementOffsetVector, Engine::Vec3 unitRotation);

} // namespace BrindleGames::GamePlay::Characters
