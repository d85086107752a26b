/*
 * Spins a bag on the track and announces its collection when a collider belonging to a shopper
 * enters its trigger. Waking records the authored scale and rotation, and Initialize restores them
 * before placing the bag, so one object can serve several placements. The bag does not remove
 * itself; it sends an event and leaves the rest to the receivers.
 */
#include "game/gameplay/bags/ShoppingBag.h"

#include "game/characters/shopper/BaseCharacter.h"
#include "game/framework/events/ShoppingBagCollectedEvent.h"
#include "game/levels/TransformRecords.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {

void ShoppingBagScaleController::Awake() {
    thisTransform = &GetTransform();
    defaultScale = thisTransform->LocalScale();
}

void ShoppingBagScaleController::Initialize() { thisTransform->SetLocalScale(defaultScale); }

void ShoppingBagAnimationController::Awake() {
    thisTransform = &GetTransform();
    defaultRotation = thisTransform->LocalRotation();
    currentRotation = defaultRotation;
}

void ShoppingBagAnimationController::Update() {
    // The turn accumulates in this field and is then written out whole. At the default 2.5 degrees
    // a frame, a full circle takes 144 frames.
    currentRotation = currentRotation * rotationAmount;
    thisTransform->SetLocalRotation(currentRotation);
}

void ShoppingBagAnimationController::Initialize() {
    thisTransform->SetLocalRotation(defaultRotation);
    // The accumulated turn has to be reset along with the transform, or the next Update would jump
    // back to the old angle.
    currentRotation = defaultRotation;
}

void BaseShoppingBag::Awake() {
    collider = GetComponent<Engine::Collider>();
    scaleController = GetComponent<ShoppingBagScaleController>();
    animationController = GetComponent<ShoppingBagAnimationController>();
}

void ShoppingBag::Initialize(std::shared_ptr<const ShoppingBagInitializer> initializationData) {
    BaseShoppingBag::Initialize(std::move(initializationData));
    if (scaleController) {
        scaleController->Initialize();
    }
    if (animationController) {
        animationController->Initialize();
    }
    // The position is read through InitializationData() because the parameter was moved into the
    // base class above and is empty by now.
    GetTransform().SetPosition(InitializationData()->WorldPosition());
}

void ShoppingBag::DeInitialize() {
    if (scaleController) {
        scaleController->DeInitialize();
    }
    if (animationController) {
        animationController->DeInitialize();
    }
}

void ShoppingBag::Interact() {
    const Engine::Transform& t = GetTransform();
    // The pose travels as values beside the pointer, so a receiver can still use it after the bag
    // has been moved or put away.
    EventSystem::EventManager::Send(
        Events::ShoppingBagCollectedEvent::Create(this, TransformData(t.Position(), t.Rotation(), t.LossyScale())));
}

void ShoppingBag::OnTriggerEnter(Engine::Collider& other) {
    if (other.GetSceneObject().GetComponent<Characters::BaseCharacter>()) {
        Interact();
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::ShoppingBags
