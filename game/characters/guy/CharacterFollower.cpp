/*
 * Passes the start and end of a level on to the guy carried below this object and to its own
 * movement controller; Awake finds both, so it has to run first, and a part not found is skipped.
 */
#include "game/characters/guy/CharacterFollower.h"

#include "engine/core/SceneObject.h"

namespace BrindleGames::GamePlay::Characters {

void BaseCharacterFollower::Awake() {
    movementController = GetComponent<CharacterFollowerMovementController>();
    guy = GetSceneObject().GetComponentInChildren<BaseGuy>(true);
}

void CharacterFollower::Initialize(BaseCharacter* character) {
    (void)character;
    if (guy) {
        guy->Initialize();
    }
    if (movementController) {
        movementController->Initialize();
    }
}

void CharacterFollower::DeInitialize() {
    if (guy) {
        guy->DeInitialize();
    }
    if (movementController) {
        movementController->DeInitialize();
    }
}

} // namespace BrindleGames::GamePlay::Characters
