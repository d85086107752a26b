/*
 * Runs a girl who turns towards the guy, chases him once he enters her trigger, and then keeps to
 * a follower slot of his until her health runs out. Girl owns the trigger and passes its calls to
 * three controllers: movement chases, health counts hits, and the animator picks the state. Each
 * level runs from Initialize through the start and end of play to DeInitialize. The isTriggered
 * latch allows one chase per Initialize, and isAttractedToGuy decides whether game events may
 * change her animation.
 */
#include "game/gameplay/girls/Girl.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/characters/guy/Guy.h"
#include "game/framework/events/DesignElementEvents.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace BrindleGames::GamePlay::DesignElements::Girls {

using EventSystem::EventManager;

// --- animator ---

void GirlAnimatorController::Awake() {
    FetchAnimator();
    allStates = {"Idle", "Walk", "Fall", "Hit"};
}

void GirlAnimatorController::OnEnable() {
    EventManager::RegisterHandler<&GirlAnimatorController::OnGamePlaying>(this);
    EventManager::RegisterHandler<&GirlAnimatorController::OnGamePlayingEnd>(this);
    EventManager::RegisterHandler<&GirlAnimatorController::OnSuspectStarted>(this);
    EventManager::RegisterHandler<&GirlAnimatorController::OnInputStarted>(this);
    EventManager::RegisterHandler<&GirlAnimatorController::OnInputEnded>(this);
    EventManager::RegisterHandler<&GirlAnimatorController::OnDisguiseStarted>(this);
}

void GirlAnimatorController::OnDisable() {
    EventManager::UnregisterHandler<&GirlAnimatorController::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&GirlAnimatorController::OnGamePlayingEnd>(this);
    EventManager::UnregisterHandler<&GirlAnimatorController::OnSuspectStarted>(this);
    EventManager::UnregisterHandler<&GirlAnimatorController::OnInputStarted>(this);
    EventManager::UnregisterHandler<&GirlAnimatorController::OnInputEnded>(this);
    EventManager::UnregisterHandler<&GirlAnimatorController::OnDisguiseStarted>(this);
}

void GirlAnimatorController::Initialize() {
    isAttractedToGuy = false;
    isGamePlaying = false;
    SetAnimatorState("Idle");
}

void GirlAnimatorController::DeInitialize() {
    // Ends a hit reaction still waiting for its clip, which could otherwise change the state of a
    // girl already put away.
    StopAllTasks();
    isAttractedToGuy = false;
    isGamePlaying = false;
}

void GirlAnimatorController::Walk() {
    // From here on the input and game events below may switch her between walking and idling;
    // before this they leave her alone.
    isAttractedToGuy = true;
    SetAnimatorState("Walk");
}

void GirlAnimatorController::Fall() {
    // Cleared so that later events, and a hit reaction still waiting, do not pull her out of the
    // fall.
    isAttractedToGuy = false;
    SetAnimatorState("Fall");
}

void GirlAnimatorController::Hit() {
    StartTask(HitTask());
}

Engine::Task GirlAnimatorController::HitTask() {
    SetAnimatorState("Hit");
    // Without an animator the wait is zero seconds and the follow-up still runs.
    float length = animator ? animator->GetCurrentStateInfo(0).length : 0.f;
    co_await Engine::Seconds(length);
    // The flags are read after the wait, so the state she returns to fits what happened during the
    // hit. If she fell meanwhile, she is left in the fall.
    if (isAttractedToGuy) {
        SetAnimatorState(isMoving && isGamePlaying ? "Walk" : "Idle");
    }
}

void GirlAnimatorController::OnGamePlaying(const GameStates::GamePlayingEvent&) {
    // Sets the flag without changing the state; walking starts with the next input.
    isGamePlaying = true;
}

void GirlAnimatorController::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) {
    isGamePlaying = false;
    if (isAttractedToGuy) {
        SetAnimatorState("Idle");
    }
}

void GirlAnimatorController::OnSuspectStarted(const Managers::Events::SuspectStartedEvent&) {
    // Unlike the input handlers, this does not ask whether play is running, so a suspicion stops
    // her walk in either case.
    if (isAttractedToGuy) {
        SetAnimatorState("Idle");
    }
}

void GirlAnimatorController::OnInputStarted(const Characters::Inputs::Events::InputStartedEvent&) {
    if (isAttractedToGuy && isGamePlaying) {
        SetAnimatorState("Walk");
    }
}

void GirlAnimatorController::OnInputEnded(const Characters::Inputs::Events::InputEndedEvent&) {
    if (isAttractedToGuy && isGamePlaying) {
        SetAnimatorState("Idle");
    }
}

void GirlAnimatorController::OnDisguiseStarted(const Managers::Events::DisguiseStartedEvent&) {
    if (isAttractedToGuy && isGamePlaying) {
        SetAnimatorState("Idle");
    }
}

// --- movement ---

void BaseGirlMovementController::Awake() {
    girl = GetComponent<BaseGirl>();
}

void GirlMovementController::Initialize() {
    isChasingDone = false;
    isChasing = false;
    targetFollower = nullptr;
}

void GirlMovementController::DeInitialize() {
    StopAllTasks();
    isChasingDone = false;
    isChasing = false;
    guy = nullptr;
    targetFollower = nullptr;
}

Characters::BaseGuy* GirlMovementController::Guy() {
    // Searched for on first need and then remembered. The result is null while the scene has no
    // guy, so callers must test it.
    if (!guy) {
        guy = GetEngine().FindFirstOfType<Characters::BaseGuy>();
    }
    return guy.Get();
}

void GirlMovementController::SetChasing(Characters::BaseGuy& chasedGuy) {
    guy = &chasedGuy;
    isChasing = true;
    Engine::Transform* slot = nullptr;
    Characters::GuyFollowersController* followers = chasedGuy.FollowersController();
    // The chase starts only if the guy has a follower controller and it supplies a free slot;
    // otherwise she stays where she is.
    if (followers && followers->GetEmptyFollower(slot, GetTransform().Position()) && slot) {
        targetFollower = &slot->GetSceneObject();
        StartTask(ChaseTask());
    }
}

// Blends from a fixed start to the slot's current position, so she arrives even though the slot
// moves with the guy. It waits for fixed steps and therefore counts fixedDeltaTime: with a
// chaseDuration of 0.5 and a step of 0.02, t grows by 0.04 each time.
Engine::Task GirlMovementController::ChaseTask() {
    float elapsed = 0.f;
    const Engine::Vec3 start = GetTransform().Position();
    while (elapsed < chaseDuration) {
        // The slot can go away between steps; the task then ends without reporting an arrival.
        if (!targetFollower) {
            co_return;
        }
        float t = chaseDuration > 0.f ? std::clamp(elapsed / chaseDuration, 0.f, 1.f) : 1.f;
        GetTransform().SetPosition(glm::mix(start, targetFollower->GetTransform().Position(), t));
        elapsed += GetEngine().GetTime().fixedDeltaTime;
        co_await Engine::NextFixedStep();
    }
    if (!targetFollower) {
        co_return;
    }
    Engine::Transform& slot = targetFollower->GetTransform();
    GetTransform().SetPosition(slot.Position());
    // During the chase Update turned the model towards the slot. On arrival it gets a neutral
    // world rotation, and Update leaves it alone from then on.
    if (modelTransform) {
        modelTransform->GetTransform().SetRotation(Engine::IdentityQuat);
    }
    // Both flags change before the event goes out, so receivers see her as arrived and Update
    // begins to hold her on the slot.
    isChasingDone = true;
    isChasing = false;
    EventManager::Send(Events::GirlDoneChasingEvent::Create(girl, &slot));
}

void GirlMovementController::Dismiss() {
    StopAllTasks();
    // Stops Update from carrying her along with the slot, so she falls where she is.
    isChasingDone = false;
    if (girl && girl->AnimatorController()) {
        girl->AnimatorController()->Fall();
    }
}

void GirlMovementController::StopChasing() {
    // A girl who has already arrived is not affected and stays on her slot. One stopped halfway
    // sends no GirlDoneChasingEvent.
    if (isChasing) {
        StopAllTasks();
        isChasing = false;
    }
}

void GirlMovementController::Face(Engine::Vec3 worldPoint) {
    if (!modelTransform) {
        return;
    }
    Engine::Transform& model = modelTransform->GetTransform();
    Engine::Vec3 to = worldPoint - model.Position();
    // A point on top of the model gives no direction to look in. The test is on the squared
    // length, so 1e-8 means a distance of 0.0001.
    if (glm::dot(to, to) > 1e-8f) {
        model.LookAt(worldPoint);
    }
}

// Three cases: once arrived she is moved with the slot, while chasing she faces the slot and
// ChaseTask does the moving, and otherwise she stands and faces the guy.
void GirlMovementController::Update() {
    if (isChasingDone && targetFollower) {
        GetTransform().SetPosition(targetFollower->GetTransform().Position());
    }
    if (isChasing) {
        if (targetFollower) {
            Face(targetFollower->GetTransform().Position());
        }
    } else if (!isChasingDone) {
        if (Characters::BaseGuy* g = Guy()) {
            Face(g->GetTransform().Position());
        }
    }
}

// --- health ---

void BaseGirlHealthController::Awake() {
    girl = GetComponent<BaseGirl>();
}

void GirlHealthController::ChangeHealth(int change) {
    // Further hits after the last one are ignored, so she is dismissed once. With a health of 2,
    // the first -1 plays the hit, the second dismisses her and a third does nothing.
    if (currentHealth <= 0) {
        return;
    }
    currentHealth += change;
    if (currentHealth > 0) {
        if (girl && girl->AnimatorController()) {
            girl->AnimatorController()->Hit();
        }
        return;
    }
    if (girl && girl->MovementController()) {
        girl->MovementController()->Dismiss();
    }
    if (girl && girl->AnimatorController()) {
        girl->AnimatorController()->Dismiss();
    }
    // Done with for this level, wherever she stood: the guy passing her later must not send her
    // after him again with no health left to lose.
    if (girl) {
        girl->Interact();
    }
    // Sent after she has been stopped and her trigger closed, so receivers find her already out of
    // play.
    EventManager::Send(Events::GirlDismissedEvent::Create(girl));
}

// --- element ---

void BaseGirl::Awake() {
    collider = GetComponent<Engine::Collider>();
    movementController = GetComponent<BaseGirlMovementController>();
    healthController = GetComponent<BaseGirlHealthController>();
    animatorController = GetComponent<GirlAnimatorController>();
}

void Girl::OnEnable() {
    EventManager::RegisterHandler<&Girl::OnGamePlaying>(this);
    EventManager::RegisterHandler<&Girl::OnGamePlayingEnd>(this);
}

void Girl::OnDisable() {
    EventManager::UnregisterHandler<&Girl::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&Girl::OnGamePlayingEnd>(this);
}

void Girl::SetColliderEnabled(bool value) {
    if (collider) {
        collider->SetEnabled(value);
    }
}

void Girl::Initialize(std::shared_ptr<const GirlInitializer> initializationData) {
    BaseGirl::Initialize(std::move(initializationData));
    isTriggered = false;
    GetTransform().SetPosition(InitializationData()->WorldPosition());
    if (movementController) {
        movementController->Initialize();
    }
    if (healthController) {
        // Read from the stored data, which the base call above has to set first.
        healthController->Initialize(InitializationData()->InitialHealth());
    }
    if (animatorController) {
        animatorController->Initialize();
    }
    // The trigger stays closed until OnGamePlaying opens it, so a guy placed near her cannot set
    // her off before play begins.
    SetColliderEnabled(false);
}

void Girl::DeInitialize() {
    if (movementController) {
        movementController->DeInitialize();
    }
    if (healthController) {
        healthController->DeInitialize();
    }
    if (animatorController) {
        animatorController->DeInitialize();
    }
    SetColliderEnabled(false);
}

void Girl::Interact() {
    // Stays set until the next Initialize. It also keeps OnGamePlaying from opening the trigger
    // again for a girl who is chasing or dismissed.
    isTriggered = true;
    SetColliderEnabled(false);
}

void Girl::OnTriggerEnter(Engine::Collider& other) {
    auto* guy = other.GetSceneObject().GetComponent<Characters::BaseGuy>();
    if (!guy || isTriggered) {
        return;
    }
    // The latch is set before the chase begins, so a second contact cannot start another one.
    Interact();
    if (movementController) {
        movementController->SetChasing(*guy);
    }
    if (animatorController) {
        animatorController->Walk();
    }
}

void Girl::OnGamePlaying(const GameStates::GamePlayingEvent&) {
    if (!isTriggered) {
        SetColliderEnabled(true);
    }
}
// A chase still under way when play ends would arrive after it and be counted in the next level.
void Girl::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) {
    // Closed between rounds of play; OnGamePlaying reopens it for a girl who has not been
    // triggered.
    SetColliderEnabled(false);
    if (movementController) {
        movementController->StopChasing();
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::Girls
