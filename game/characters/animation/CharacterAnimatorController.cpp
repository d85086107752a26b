/*
 * Turns game events and direct calls into one animation state at a time. The event handlers update
 * flags such as isGamePlaying and isMoving, and several then call Walk, which works out the state
 * from those flags and the bag count. Other calls, such as Disguise and Idle, write their state
 * outright. Awake must come first, since it finds the animator and fills the state list that
 * SetAnimatorState goes through.
 */
#include "game/characters/animation/CharacterAnimatorController.h"

#include "game/framework/EventManager.h"

#include "engine/core/SceneObject.h"

namespace BrindleGames::GamePlay::Characters::Animations {

using EventSystem::EventManager;

void CharacterAnimatorController::Awake() {
    FetchAnimator();
    dummyBagController = GetComponent<BaseCharacterDummyBagController>();
    // These names must equal the animator's bool parameters and the literals passed to
    // SetAnimatorState; a literal that matches none of them would clear every state.
    allStates = {"Idle", "Walk", "WalkWithBags", "WalkWithArmsOpen", "Disguise", "Fail", "Throw",
                 "StepUp", "Slap", "Kick", "StairBagDrop", "Win", "AlternativeWin"};
}

void CharacterAnimatorController::OnEnable() {
    EventManager::RegisterHandler<&CharacterAnimatorController::OnGamePlaying>(this);
    EventManager::RegisterHandler<&CharacterAnimatorController::OnGamePlayingEnd>(this);
    EventManager::RegisterHandler<&CharacterAnimatorController::OnInputStarted>(this);
    EventManager::RegisterHandler<&CharacterAnimatorController::OnGameFailed>(this);
    EventManager::RegisterHandler<&CharacterAnimatorController::OnDummyShoppingBagThrown>(this);
    EventManager::RegisterHandler<&CharacterAnimatorController::OnSuspectStarted>(this);
    EventManager::RegisterHandler<&CharacterAnimatorController::OnShoppingBagCollected>(this);
    EventManager::RegisterHandler<&CharacterAnimatorController::OnDisguiseEnded>(this);
}

// Mirrors OnEnable one for one: a handler added there needs its line here, or it would stay
// registered for a disabled component.
void CharacterAnimatorController::OnDisable() {
    EventManager::UnregisterHandler<&CharacterAnimatorController::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&CharacterAnimatorController::OnGamePlayingEnd>(this);
    EventManager::UnregisterHandler<&CharacterAnimatorController::OnInputStarted>(this);
    EventManager::UnregisterHandler<&CharacterAnimatorController::OnGameFailed>(this);
    EventManager::UnregisterHandler<&CharacterAnimatorController::OnDummyShoppingBagThrown>(this);
    EventManager::UnregisterHandler<&CharacterAnimatorController::OnSuspectStarted>(this);
    EventManager::UnregisterHandler<&CharacterAnimatorController::OnShoppingBagCollected>(this);
    EventManager::UnregisterHandler<&CharacterAnimatorController::OnDisguiseEnded>(this);
}

void CharacterAnimatorController::Initialize() {
    isGamePlaying = isMoving = isDisguising = isThrowing = false;
    SetAnimatorState("Idle");
}

void CharacterAnimatorController::DeInitialize() {
    // A throw task still waiting would otherwise call Walk after the reset.
    StopAllTasks();
    isGamePlaying = isMoving = isDisguising = isThrowing = false;
}

void CharacterAnimatorController::Throw() {
    // Raised first, so that a Walk call during the throw, for example from a collected bag,
    // returns without replacing the Throw state.
    isThrowing = true;
    StartTask(ThrowTask());
    SetAnimatorState("Throw");
}

Engine::Task CharacterAnimatorController::ThrowTask() {
    SetAnimatorState("Throw");
    // The animator switches at its next update, so this is the length of the state being left.
    float wait = animator ? animator->CurrentStateLength() : 0.f;
    co_await Engine::Seconds(wait);
    // Takes effect only if isThrowing has been cleared by now, as the thrown event does.
    Walk();
}

// The tests run in order: throwing, not playing, not moving, bags. With play on and isMoving set,
// 0 bags or no bag controller gives Walk, and 2 bags give WalkWithBags.
void CharacterAnimatorController::Walk() {
    if (isThrowing) {
        return;
    }
    if (!isGamePlaying) {
        SetAnimatorState("Idle");
    } else if (!isMoving) {
        // Standing still during play counts as hiding; isDisguising is left untouched here.
        SetAnimatorState("Disguise");
    } else if (!dummyBagController || dummyBagController->DummyBagCount() <= 0) {
        SetAnimatorState("Walk");
    } else {
        SetAnimatorState("WalkWithBags");
    }
}

void CharacterAnimatorController::Disguise() {
    isMoving = false;
    isDisguising = true;
    SetAnimatorState("Disguise");
}

void CharacterAnimatorController::Idle() {
    isMoving = false;
    SetAnimatorState("Idle");
}

void CharacterAnimatorController::OnGamePlaying(const GameStates::GamePlayingEvent&) { isGamePlaying = true; }

void CharacterAnimatorController::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) {
    isGamePlaying = false;
    isMoving = false;
}

void CharacterAnimatorController::OnInputStarted(const Inputs::Events::InputStartedEvent&) {
    if (isGamePlaying) {
        isMoving = true;
        Walk();
    }
}

void CharacterAnimatorController::OnGameFailed(const GameStates::GameFailedEvent&) {
    isGamePlaying = false;
    isMoving = false;
    SetAnimatorState("Fail");
}

void CharacterAnimatorController::OnDummyShoppingBagThrown(const DesignElements::Events::DummyShoppingBagThrownEvent&) {
    isThrowing = false;
    Walk();
}

void CharacterAnimatorController::OnSuspectStarted(const Managers::Events::SuspectStartedEvent&) {
    // isMoving stays true, so the next Walk call resumes walking, not hiding.
    if (isMoving) {
        SetAnimatorState("Idle");
    }
}

// The bag count may have gone from 0 to 1, which turns Walk into WalkWithBags.
void CharacterAnimatorController::OnShoppingBagCollected(const DesignElements::Events::ShoppingBagCollectedEvent&) { Walk(); }

void CharacterAnimatorController::OnDisguiseEnded(const Managers::Events::DisguiseEndedEvent&) { isDisguising = false; }

} // namespace BrindleGames::GamePlay::Characters::Animations
