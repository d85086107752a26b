/*
 * Switches the shopper's physical parts on and off with the level. Awake looks up the sibling
 * components, and the physics controller then passes Initialize and DeInitialize on, to the
 * rigidbody part first and the collision part second. A part that was not found is skipped, so an
 * object may carry only one of them.
 */
#include "game/characters/shopper/CharacterPhysicsController.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace BrindleGames::GamePlay::Characters {

void BaseCharacterRigidbodyController::Awake() { rigidbody = GetComponent<Engine::Rigidbody>(); }

void BaseCharacterCollisionController::Awake() { collider = GetComponent<Engine::Collider>(); }

void CharacterCollisionController::Initialize() {
    if (collider) {
        collider->SetEnabled(true);
    }
}

void CharacterCollisionController::DeInitialize() {
    if (collider) {
        // The collider is disabled but the pointer is kept, so the next Initialize can enable it
        // again without another lookup.
        collider->SetEnabled(false);
    }
}

void BaseCharacterPhysicsController::Awake() {
    rigidbodyController = GetComponent<BaseCharacterRigidbodyController>();
    collisionController = GetComponent<BaseCharacterCollisionController>();
}

void CharacterPhysicsController::Initialize() {
    if (rigidbodyController) {
        rigidbodyController->Initialize();
    }
    if (collisionController) {
        collisionController->Initialize();
    }
}

void CharacterPhysicsController::DeInitialize() {
    if (rigidbodyController) {
        rigidbodyController->DeInitialize();
    }
    if (collisionController) {
        collisionController->DeInitialize();
    }
}

} // namespace BrindleGames::GamePlay::Characters
