/*
 * Keeps the carried bags as a list of pointers, oldest first, and computes where the next one
 * goes. Initialize derives the fan's rotation step from her facing, and
 * GetTransformDataForNewDummy passes it with the current count to FanPlacement. The list does not
 * own the bags: taking one off leaves the object alive for the caller.
 */
#include "game/gameplay/bags/CharacterDummyBagController.h"

#include "game/gameplay/bags/DummyShoppingBag.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace BrindleGames::GamePlay::Characters {

// Bag 0 sits at the anchor unturned. After that, odd n goes to one side and even n to the other,
// with the distance growing by n and the turn by pairs. With the default offsets, n = 1 gives x =
// 0.0225 and coefficient -1, n = 2 gives x = -0.045 and 1, and n = 3 gives x = 0.0675 and -2.
TransformData FanPlacement(int n, float placementOffset, Engine::Vec3 placementOffsetVector, Engine::Vec3 unitRotation) {
    float side = 0.f;
    float coefficient = 0.f;
    if (n > 0) {
        if (n % 2 == 1) {
            side = 1.f;
            coefficient = -static_cast<float>(n / 2 + 1);
        } else {
            side = -1.f;
            coefficient = static_cast<float>(n / 2);
        }
    }
    Engine::Vec3 position = placementOffsetVector * placementOffset * side * static_cast<float>(n);
    return TransformData(position, Engine::EulerToQuat(unitRotation * coefficient), Engine::Vec3(1.f));
}

void CharacterDummyBagController::Initialize() {
    Engine::Vec3 forward = GetTransform().Forward();
    float length = glm::length(forward);
    // Facing (0, 0, 1) gives a step of 10 degrees about z. The length test avoids dividing by zero
    // and leaves the fan unturned.
    unitRotation = length > 0.f ? forward / length * 10.f : Engine::Vec3(0.f);
}

void CharacterDummyBagController::Add(DesignElements::ShoppingBags::BaseDummyShoppingBag& dummyShoppingBag, bool isInitial) {
    (void)isInitial;
    dummyShoppingBags.push_back(&dummyShoppingBag);
    dummyShoppingBag.GetSceneObject().SetName(std::to_string(dummyShoppingBags.size()));
}

// A bag that is not on the stack is ignored, and the bags that remain keep their order and names.
void CharacterDummyBagController::Remove(DesignElements::ShoppingBags::BaseDummyShoppingBag& dummyShoppingBag) {
    auto it = std::find(dummyShoppingBags.begin(), dummyShoppingBags.end(), &dummyShoppingBag);
    if (it != dummyShoppingBags.end()) {
        dummyShoppingBags.erase(it);
    }
}

DesignElements::ShoppingBags::BaseDummyShoppingBag& CharacterDummyBagController::GetLatest() {
    if (dummyShoppingBags.empty()) {
        throw std::out_of_range("GetLatest on an empty bag stack of '" + Name() + "'");
    }
    DesignElements::ShoppingBags::BaseDummyShoppingBag* latest = dummyShoppingBags.back();
    dummyShoppingBags.pop_back();
    return *latest;
}

TransformData CharacterDummyBagController::GetTransformDataForNewDummy() const {
    return FanPlacement(CurrentDummyBagCount(), placementOffset, placementOffsetVector, unitRotation);
}

Engine::Transform& CharacterDummyBagController::ShoppingBagsParent() const {
    if (!shoppingBagsParent) {
        throw std::runtime_error("'" + Name() + "' has no shoppingBagsParent");
    }
    return shoppingBagsParent->GetTransform();
}

Engine::Transform& CharacterDummyBagController::RightHandTransform() const {
    if (!rightHandTransform) {
        throw std::runtime_error("'" + Name() + "' has no rightHandTransform");
    }
    return rightHandTransform->GetTransform();
}

} // namespace BrindleGames::GamePlay::Characters
