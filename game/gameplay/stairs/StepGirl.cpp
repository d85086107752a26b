/*
 * Runs the girl beside a stair: where she stands, whom she faces and the bag she shows. StepGirl
 * places her and passes setup and teardown on to her two controllers. The movement controller
 * turns her towards the shopper on each frame while the game is playing, a flag it keeps from the
 * game state events. The animator controller hides her bag at setup and teardown, and brings it
 * out in a delayed task after a drop.
 */
#include "game/gameplay/stairs/StepGirl.h"

#include "game/characters/shopper/BaseCharacter.h"
#include "game/gameplay/suspicion/DisguiseBag.h"

#include "engine/core/Engine.h"

#include <glm/geometric.hpp>

namespace BrindleGames::GamePlay::DesignElements::LevelEnds {

using EventSystem::EventManager;

void StepGirlMovementController::OnEnable() {
    EventManager::RegisterHandler<&StepGirlMovementController::OnGamePlaying>(this);
    EventManager::RegisterHandler<&StepGirlMovementController::OnGamePlayingEnd>(this);
}

void StepGirlMovementController::OnDisable() {
    EventManager::UnregisterHandler<&StepGirlMovementController::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&StepGirlMovementController::OnGamePlayingEnd>(this);
}

void StepGirlMovementController::Initialize() {
    isGamePlaying = false;
    // Forgetting the shopper makes the next Character() call search again, so a girl set up anew
    // does not keep following an earlier one.
    _character = nullptr;
}

void StepGirlMovementController::DeInitialize() {
    isGamePlaying = false;
    _character = nullptr;
}

void StepGirlMovementController::OnGamePlaying(const GameStates::GamePlayingEvent&) { isGamePlaying = true; }
void StepGirlMovementController::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) { isGamePlaying = false; }

Characters::BaseCharacter* StepGirlMovementController::Character() {
    // The search runs only while the reference is empty. With no shopper to be found it is
    // repeated on each playing frame.
    if (!_character) {
        _character = GetEngine().FindFirstOfType<Characters::BaseCharacter>();
    }
    return _character.Get();
}

void StepGirlMovementController::Update() {
    if (!isGamePlaying) {
        return;
    }
    Characters::BaseCharacter* shopper = Character();
    if (!shopper) {
        return;
    }
    Engine::Vec3 target = shopper->GetTransform().Position();
    // Taking the girl's own height keeps her upright: she turns sideways but does not tilt up or
    // down towards a shopper on another level of the stairs.
    target.y = thisTransform->Position().y;
    Engine::Vec3 to = target - thisTransform->Position();
    // This is a squared length, so 1e-8 means a distance of 0.0001. Closer than that there is no
    // usable direction, and she keeps her last heading.
    if (glm::dot(to, to) > 1e-8f) {
        lookAtPosition = target;
        thisTransform->LookAt(target);
    }
}

void StepGirlAnimatorController::Awake() {
    FetchAnimator();
    allStates = {"Idle"};
}

DisguiseBags::BaseDisguiseBag* StepGirlAnimatorController::DisguiseBag() {
    if (!_disguiseBag) {
        _disguiseBag = GetSceneObject().GetComponentInChildren<DisguiseBags::BaseDisguiseBag>(true);
    }
    return _disguiseBag.Get();
}

void StepGirlAnimatorController::CloseBag() {
    if (DisguiseBags::BaseDisguiseBag* bag = DisguiseBag()) {
        bag->Close(0.f);
        bag->GetSceneObject().SetActive(false);
    }
}

void StepGirlAnimatorController::Initialize() {
    SetAnimatorState("Idle");
    CloseBag();
}

void StepGirlAnimatorController::DeInitialize() {
    // Tasks stop before the bag is closed; a ReceiveTask still waiting out its delay would
    // otherwise bring the bag back after teardown.
    StopAllTasks();
    CloseBag();
}

void StepGirlAnimatorController::StairBagDropped() { StartTask(ReceiveTask()); }

Engine::Task StepGirlAnimatorController::ReceiveTask() {
    co_await Engine::Seconds(ReceiveDelay);
    if (DisguiseBags::BaseDisguiseBag* bag = DisguiseBag()) {
        // Activated before opening, since the bag unfolds in its own Update.
        bag->GetSceneObject().SetActive(true);
        bag->Open(OpenDuration);
    }
    SetAnimatorState("Idle");
}

void BaseStepGirl::Awake() {
    animatorController = GetComponent<StepGirlAnimatorController>();
    movementController = GetComponent<StepGirlMovementController>();
    // Kept from Awake so that the offset does not add up: with an offset of 1.6, a second
    // Initialize still puts her 1.6 from the authored place, not 3.2.
    defaultLocalPosition = GetTransform().LocalPosition();
}

void StepGirl::Initialize(std::shared_ptr<const StepGirlInitializer> initializationData) {
    BaseStepGirl::Initialize(std::move(initializationData));
    GetTransform().SetLocalPosition(defaultLocalPosition + InitializationData()->LocalPosition());
    if (animatorController) {
        animatorController->Initialize();
    }
    if (movementController) {
        movementController->Initialize();
    }
}

void StepGirl::DeInitialize() {
    if (animatorController) {
        animatorController->DeInitialize();
    }
    if (movementController) {
        movementController->DeInitialize();
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::LevelEnds
