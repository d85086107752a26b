/*
 * Moves and scales the anchor of the carried bags in step with the disguise bag's blend shape.
 * Awake finds both parts and records the standing pose, and LateUpdate then works from that pose,
 * so repeated changes do not add up.
 */
#include "game/gameplay/bags/CarriedBagsCrouch.h"

#include "engine/core/SceneObject.h"
#include "game/gameplay/bags/CharacterDummyBagController.h"
#include "game/gameplay/suspicion/DisguiseBag.h"

#include <algorithm>
#include <stdexcept>

namespace BrindleGames::GamePlay::Characters {

void CarriedBagsCrouch::Awake() {
    bags = GetComponent<CharacterDummyBagController>();
    disguiseBag =
        GetSceneObject().GetComponentInChildren<DesignElements::DisguiseBags::BaseDisguiseBag>(true);
    if (!bags || !disguiseBag) {
        throw std::runtime_error("'" + Name() + "' needs a CharacterDummyBagController and a DisguiseBag");
    }
    const Engine::Transform& anchor = bags->ShoppingBagsParent();
    standingPosition = anchor.LocalPosition();
    standingScale = anchor.LocalScale();
}

void CarriedBagsCrouch::LateUpdate() {
    if (!bags || !disguiseBag || !bags->shoppingBagsParent) {
        return;
    }
    // Weight 50 gives 0.5: half the offset is added, and a crouchedScale of 0.8 becomes a factor
    // of 0.9. Weights outside 0 to 100 are held at the ends.
    const float tucked = std::clamp(disguiseBag->GetBlendShapeWeight(0) / 100.f, 0.f, 1.f);
    if (tucked == applied) {
        return;
    }
    applied = tucked;
    Engine::Transform& anchor = bags->shoppingBagsParent->GetTransform();
    anchor.SetLocalPosition(standingPosition + crouchedOffset * tucked);
    anchor.SetLocalScale(standingScale * glm::mix(Engine::Vec3(1.f), crouchedScale, tucked));
}

} // namespace BrindleGames::GamePlay::Characters
