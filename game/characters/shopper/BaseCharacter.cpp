/*
 * Finds the shopper's controllers among her own components in Awake, then brings them up and down
 * together. Any lookup may come back null: Initialize refuses to start without the required
 * controllers, while the carried bags, the animation and the disguise bag are optional. The hub
 * does not reach the last two itself; the render controller starts and stops them on its behalf.
 */
#include "game/characters/shopper/BaseCharacter.h"

#include "game/characters/guy/CharacterFollower.h"

#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace BrindleGames::GamePlay::Characters {

void BaseCharacterRenderController::Awake() {
    animatorController = GetComponent<Animations::BaseCharacterAnimatorController>();
    disguiseBagController = GetComponent<BaseCharacterDisguiseBagController>();
}

// The animation comes up before the disguise bag, and whichever of the two is absent is skipped.
void CharacterRenderController::Initialize() {
    if (animatorController) {
        animatorController->Initialize();
    }
    if (disguiseBagController) {
        disguiseBagController->InitializeDisguiseBag();
    }
}

void CharacterRenderController::DeInitialize() {
    if (animatorController) {
        animatorController->DeInitialize();
    }
    if (disguiseBagController) {
        disguiseBagController->DeInitializeDisguiseBag();
    }
}

void BaseCharacter::Awake() {
    inputHandler = GetComponent<Inputs::BaseCharacterInputHandler>();
    movementController = GetComponent<BaseCharacterMovementController>();
    physicsController = GetComponent<BaseCharacterPhysicsController>();
    renderController = GetComponent<BaseCharacterRenderController>();
    dummyBagController = GetComponent<BaseCharacterDummyBagController>();
    stateController = GetComponent<CharacterStateController>();
}

void Character::Initialize(const LevelCreation::Serializables::CharacterData& characterData,
                           BaseCharacterFollower& characterFollower, float platformWidth) {
    (void)characterData; // the follower placement and the bag stack read it elsewhere
    // All required controllers are checked before the first one is initialized, so a missing one
    // throws with nothing half started. The carried-bag controller is left out of the test because
    // she can do without it.
    if (!inputHandler || !movementController || !physicsController || !renderController || !stateController) {
        throw std::runtime_error("shopper '" + Name() + "' lacks one of her controllers");
    }
    inputHandler->Initialize();
    movementController->Initialize(characterFollower.GetTransform(), platformWidth);
    physicsController->Initialize();
    renderController->Initialize();
    if (dummyBagController) {
        dummyBagController->Initialize();
    }
    // Set last, so that whatever reacts to the idle state finds the controllers already
    // initialized.
    stateController->SetState(CharacterState::Idling);
}

// Tests each pointer instead of throwing, so it can also be called for a shopper whose Initialize
// failed over a missing controller.
void Character::DeInitialize() {
    if (inputHandler) {
        inputHandler->DeInitialize();
    }
    if (movementController) {
        movementController->DeInitialize();
    }
    if (physicsController) {
        physicsController->DeInitialize();
    }
    if (renderController) {
        renderController->DeInitialize();
    }
    if (dummyBagController) {
        dummyBagController->DeInitialize();
    }
}

} // namespace BrindleGames::GamePlay::Characters
