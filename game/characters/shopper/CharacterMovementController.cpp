/*
 * Moves a character sideways from finger input during play while holding it to a follower's path.
 * Initialize sets the limits, poses the body and subscribes to events; the event handlers only
 * switch two flags, and Update does the moving when both are set and the pointer is down. Finger
 * movement becomes a clamped target, which a short blend then approaches step by step. Awake has
 * to run before Update, since it fetches the transform that Update uses without a check.
 */
#include "game/characters/shopper/CharacterMovementController.h"

#include "game/framework/EventManager.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace BrindleGames::GamePlay::Characters {

using EventSystem::EventManager;

void BaseCharacterMovementController::Awake() {
    rigidbody = GetComponent<Engine::Rigidbody>();
    thisTransform = &GetTransform();
    inputHandler = GetComponent<Inputs::BaseCharacterInputHandler>();
    levelEndMovementController = GetComponent<BaseCharacterLevelEndMovementController>();
}

// The sideways target and its blend belong to one attempt: a slide still running when the last level
// ended must not carry her away from where this one puts her at its first press.
void CharacterMovementController::ResetSideways() {
    deltaX = 0.f;
    xMovementData = MovementData<float>();
}

void CharacterMovementController::Initialize(Engine::Transform& follower, float platformWidth) {
    isGamePlaying = false;
    isInputActive = false;
    ResetSideways();
    characterFollower = &follower;
    // With a platform 10 wide and the default offset of 0.5, this gives 4.5, so targets stay
    // within -4.5 and 4.5. The width must be at least twice the offset, because std::clamp needs
    // its lower bound not to exceed its upper one.
    maxDistance = platformWidth * 0.5f - maxDistanceOffset;
    SetInitialPosition();
    RegisterEvents();
}

void CharacterMovementController::DeInitialize() {
    isGamePlaying = false;
    isInputActive = false;
    ResetSideways();
    // Only the remembered pose is reset here; the transform and the rigidbody stay where they are.
    position = Engine::Vec3(0.f);
    rotation = Engine::IdentityQuat;
    if (levelEndMovementController) {
        levelEndMovementController->StopAllTasks();
    }
    UnregisterEvents();
}

void CharacterMovementController::SetInitialPosition() {
    if (!characterFollower) {
        return;
    }
    rotation = characterFollower->Rotation();
    position = characterFollower->Position();
    if (rigidbody) {
        rigidbody->MoveRotation(rotation);
        rigidbody->MovePosition(position);
    }
}

void CharacterMovementController::LevelEndTriggered(int availableSlotCount, int maxStepCount) {
    // From here on the two flags no longer follow events and keep their values until Initialize or
    // DeInitialize clears them. DeInitialize and OnDestroy unregister again, so removing a handler
    // that is already gone has to be harmless.
    UnregisterEvents();
    if (levelEndMovementController) {
        levelEndMovementController->LevelEndTriggered(availableSlotCount, maxStepCount);
    }
}

void CharacterMovementController::RegisterEvents() {
    EventManager::RegisterHandler<&CharacterMovementController::OnGamePlaying>(this);
    EventManager::RegisterHandler<&CharacterMovementController::OnGamePlayingEnd>(this);
    EventManager::RegisterHandler<&CharacterMovementController::OnInputStarted>(this);
    EventManager::RegisterHandler<&CharacterMovementController::OnInputEnded>(this);
}

void CharacterMovementController::UnregisterEvents() {
    EventManager::UnregisterHandler<&CharacterMovementController::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&CharacterMovementController::OnGamePlayingEnd>(this);
    EventManager::UnregisterHandler<&CharacterMovementController::OnInputStarted>(this);
    EventManager::UnregisterHandler<&CharacterMovementController::OnInputEnded>(this);
}

void CharacterMovementController::OnGamePlaying(const GameStates::GamePlayingEvent&) { isGamePlaying = true; }
void CharacterMovementController::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) { isGamePlaying = false; }

void CharacterMovementController::OnInputStarted(const Inputs::Events::InputStartedEvent&) {
    // A press that begins before play is ignored, so a finger already down when play starts moves
    // nothing until the next input start.
    if (isGamePlaying) {
        isInputActive = true;
    }
}

void CharacterMovementController::OnInputEnded(const Inputs::Events::InputEndedEvent&) { isInputActive = false; }

void CharacterMovementController::AssignSidewaysTarget(float deltaXRatio) {
    // The clamped sum is what gets kept, so travel past the edge is not saved up. With a limit of
    // 4.5, a target of 4.4 and a shift of 0.25 give 4.5, and moving back takes effect at once.
    deltaX = std::clamp(deltaX + deltaXRatio * speed, -maxDistance, maxDistance);
    // Starts from where the character is now, so a new target in the middle of a blend causes no
    // jump.
    xMovementData = MovementData<float>(thisTransform->Position().x, deltaX, 0.f, 0.1f, true);
}

void CharacterMovementController::PlaceAt(float x) {
    Engine::Vec3 f = characterFollower->Position();
    thisTransform->SetPosition(Engine::Vec3(x, f.y, f.z));
}

void CharacterMovementController::AdvanceSidewaysBlend() {
    if (!xMovementData.enterUpdate || !characterFollower) {
        return;
    }
    // With a fixed step of 0.02 s the blend takes about five calls; a later call lands exactly on
    // the target and switches it off. A zero duration goes straight to that branch and never
    // reaches the division.
    if (xMovementData.elapsedDuration < xMovementData.totalDuration) {
        xMovementData.elapsedDuration += GetEngine().GetTime().fixedDeltaTime;
        float t = Engine::Clamp01(xMovementData.elapsedDuration / xMovementData.totalDuration);
        PlaceAt(Engine::Lerp(xMovementData.startValue, xMovementData.targetValue, t));
    } else {
        PlaceAt(xMovementData.targetValue);
        xMovementData.enterUpdate = false;
    }
}

void CharacterMovementController::Update() {
    // Lifting the finger freezes a running blend rather than finishing it; it resumes at the next
    // press unless a new target replaces it.
    if (!isGamePlaying || !isInputActive || !inputHandler || !inputHandler->IsPointerDown() || !characterFollower) {
        return;
    }
    if (inputHandler->DeltaXChanged()) {
        AssignSidewaysTarget(inputHandler->DeltaXRatio());
        // Marks the movement as used; otherwise the same shift would be added again on the next
        // frame.
        inputHandler->SetDeltaXChanged(false);
    }
    AdvanceSidewaysBlend();
    // The blend sets a position only while it runs, so the forward coordinate is copied from the
    // follower separately.
    Engine::Vec3 here = thisTransform->Position();
    thisTransform->SetPosition(Engine::Vec3(here.x, here.y, characterFollower->Position().z));
}

} // namespace BrindleGames::GamePlay::Characters
