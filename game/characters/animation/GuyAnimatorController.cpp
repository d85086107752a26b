/*
 * Chooses the guy's animation from input, suspicion and girl events. The handlers keep three
 * flags, and isSuspecting outranks input: while it is set, walking and open arms are held back.
 * UpdateOpenArms asks the followers controller which sides are occupied, and CharacterTransform
 * finds the shopper so that a suspicious turn goes to that side. Awake must run first to fetch the
 * animator and the followers controller and to list the state names.
 */
#include "game/characters/animation/GuyAnimatorController.h"

#include "game/characters/guy/GuyFollowersController.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/framework/EventManager.h"
// Read for the girl's slot only (inline accessors, nothing to link).
#include "engine/core/Engine.h"
#include "game/gameplay/girls/Girl.h"

namespace BrindleGames::GamePlay::Characters::Animations {

using EventSystem::EventManager;

void GuyAnimatorController::Awake() {
    FetchAnimator();
    followersController = GetComponent<GuyFollowersController>();
    // SetAnimatorState writes only the names listed here, so a state missing from the list could
    // be turned neither on nor off.
    allStates = {"Idle",        "Walk",         "Suspect",      "TurnLeft", "TurnRight",
                 "OpenLeftArm", "OpenRightArm", "OpenBothArms", "StepUp"};
}

void GuyAnimatorController::OnEnable() {
    EventManager::RegisterHandler<&GuyAnimatorController::OnGamePlaying>(this);
    EventManager::RegisterHandler<&GuyAnimatorController::OnGamePlayingEnd>(this);
    EventManager::RegisterHandler<&GuyAnimatorController::OnInputStarted>(this);
    EventManager::RegisterHandler<&GuyAnimatorController::OnInputEnded>(this);
    EventManager::RegisterHandler<&GuyAnimatorController::OnSuspectStarted>(this);
    EventManager::RegisterHandler<&GuyAnimatorController::OnSuspectFinishedUnsuccesfully>(this);
    EventManager::RegisterHandler<&GuyAnimatorController::OnSuspectFinishedSuccessfully>(this);
    EventManager::RegisterHandler<&GuyAnimatorController::OnGirlDoneChasing>(this);
    EventManager::RegisterHandler<&GuyAnimatorController::OnGirlDismissed>(this);
}

// Each registration in OnEnable has its counterpart here; the two lists must change together.
void GuyAnimatorController::OnDisable() {
    EventManager::UnregisterHandler<&GuyAnimatorController::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&GuyAnimatorController::OnGamePlayingEnd>(this);
    EventManager::UnregisterHandler<&GuyAnimatorController::OnInputStarted>(this);
    EventManager::UnregisterHandler<&GuyAnimatorController::OnInputEnded>(this);
    EventManager::UnregisterHandler<&GuyAnimatorController::OnSuspectStarted>(this);
    EventManager::UnregisterHandler<&GuyAnimatorController::OnSuspectFinishedUnsuccesfully>(this);
    EventManager::UnregisterHandler<&GuyAnimatorController::OnSuspectFinishedSuccessfully>(this);
    EventManager::UnregisterHandler<&GuyAnimatorController::OnGirlDoneChasing>(this);
    EventManager::UnregisterHandler<&GuyAnimatorController::OnGirlDismissed>(this);
}

void GuyAnimatorController::Initialize() {
    // Clearing isSuspecting matters for a fresh start: left set, it would keep OnInputStarted from
    // walking.
    isGamePlaying = isMoving = isSuspecting = false;
    SetAnimatorState("Idle");
}

void GuyAnimatorController::DeInitialize() {
    isGamePlaying = isMoving = isSuspecting = false;
}

Engine::Transform* GuyAnimatorController::CharacterTransform() {
    // The search runs only while nothing is cached, so a miss is tried again on the next call. The
    // cached value is the scene object; its transform is taken from it on each call.
    if (!_characterTransform) {
        if (auto* character = GetEngine().FindFirstOfType<BaseCharacter>()) {
            _characterTransform = &character->GetSceneObject();
        }
    }
    return _characterTransform ? &_characterTransform->GetTransform() : nullptr;
}

// freedSlot is left out of the count because a slot being vacated may still read as occupied. With
// one follower slot taken on each side both arms open; if the left one is freedSlot, only the
// right arm does.
void GuyAnimatorController::UpdateOpenArms(bool playerFailed, const Engine::Transform* freedSlot) {
    if (!isGamePlaying || isSuspecting || playerFailed || !followersController) {
        return;
    }
    bool right = followersController->RightFollowers().AnyOccupiedBesides(freedSlot);
    bool left = followersController->LeftFollowers().AnyOccupiedBesides(freedSlot);
    // With neither side occupied no state is set and the current one stays.
    if (right && left) {
        SetAnimatorState("OpenBothArms");
    } else if (left) {
        SetAnimatorState("OpenLeftArm");
    } else if (right) {
        SetAnimatorState("OpenRightArm");
    }
}

void GuyAnimatorController::OnGamePlaying(const GameStates::GamePlayingEvent&) {
    isGamePlaying = true;
}

void GuyAnimatorController::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) {
    isGamePlaying = false;
    isMoving = false;
}

void GuyAnimatorController::OnInputStarted(const Inputs::Events::InputStartedEvent&) {
    // A suspicion in progress keeps its turn: new input sets neither isMoving nor the Walk state.
    if (!isSuspecting) {
        isMoving = true;
        SetAnimatorState("Walk");
    }
}

void GuyAnimatorController::OnInputEnded(const Inputs::Events::InputEndedEvent&) {
    // Cleared even during a suspicion, while the animation itself stays on the turn.
    isMoving = false;
    if (!isSuspecting) {
        SetAnimatorState("Idle");
    }
}

void GuyAnimatorController::OnSuspectStarted(const Managers::Events::SuspectStartedEvent&) {
    if (!isGamePlaying) {
        return;
    }
    isMoving = false;
    isSuspecting = true;
    Engine::Transform* character = CharacterTransform();
    // A shopper at x 2 and the guy at 5 give -3, so TurnLeft; a shopper at 7 gives 2, so
    // TurnRight. Equal positions or no shopper give 0 and turn left.
    float d = character ? character->Position().x - GetTransform().Position().x : 0.f;
    SetAnimatorState(d <= 0.f ? "TurnLeft" : "TurnRight");
}

void GuyAnimatorController::OnSuspectFinishedUnsuccesfully(
    const Managers::Events::SuspectFinishedUnsuccesfullyEvent&) {
    if (isGamePlaying) {
        // Cleared so that input and open arms can change the state again; the guy idles until
        // then.
        isSuspecting = false;
        SetAnimatorState("Idle");
    }
}

void GuyAnimatorController::OnSuspectFinishedSuccessfully(
    const Managers::Events::SuspectFinishedSuccessfullyEvent&) {
    UpdateOpenArms(true);
}

void GuyAnimatorController::OnGirlDoneChasing(const DesignElements::Events::GirlDoneChasingEvent&) {
    if (isGamePlaying) {
        UpdateOpenArms(false);
    }
}

// The followers controller frees her slot on the same event, before or after this handler as the
// bus has them; her slot is read as free here either way.
void GuyAnimatorController::OnGirlDismissed(const DesignElements::Events::GirlDismissedEvent& e) {
    if (isGamePlaying) {
        const DesignElements::Girls::BaseGirl* girl = e.Girl();
        // The slot is null when the event carries no girl or she has no movement controller; both
        // are tested before TargetFollower is reached.
        UpdateOpenArms(false, girl && girl->MovementController()
                                  ? girl->MovementController()->TargetFollower()
                                  : nullptr);
    }
}

} // namespace BrindleGames::GamePlay::Characters::Animations
