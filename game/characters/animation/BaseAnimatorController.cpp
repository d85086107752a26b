/*
 * Finds the animator and writes its state bools; SetAnimatorState does nothing until FetchAnimator
 * has found one.
 */
#include "game/characters/animation/BaseAnimatorController.h"

#include "engine/core/SceneObject.h"

namespace BrindleGames::GamePlay::Characters::Animations {

void BaseAnimatorController::FetchAnimator() { animator = GetSceneObject().GetComponentInChildren<Engine::Animator>(true); }

void BaseAnimatorController::SetAnimatorState(std::string_view currentState) {
    if (!animator) {
        return;
    }
    for (const std::string& name : allStates) {
        // Every listed bool is written on each call, so the state being left needs no record.
        animator->SetBool(name, name == currentState);
    }
}

} // namespace BrindleGames::GamePlay::Characters::Animations
