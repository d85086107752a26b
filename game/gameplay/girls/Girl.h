// A girl beside the track: she faces the guy until he passes, then runs to a free follower slot
// beside him and flirts there until enough thrown bags have hit her.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "game/characters/animation/BaseAnimatorController.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/InputEvents.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/levels/Initializers.h"

namespace BrindleGames::GamePlay::Characters {
class BaseGuy;
}

namespace BrindleGames::GamePlay::DesignElements::Girls {

using Base::GirlInitializer;
class BaseGirl;

// Drives the girl's animator: attracted girls walk while the player holds the screen.
class GirlAnimatorController final : public Characters::Animations::BaseAnimatorController {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Initialize() override;
    void DeInitialize() override;
    void Walk();
    void Fall();
    void Dismiss() { isAttractedToGuy = false; }
    void Hit();

    bool IsAttractedToGuy() const { return isAttractedToGuy; }

    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);
    void OnSuspectStarted(const Managers::Events::SuspectStartedEvent& e);
    void OnInputStarted(const Characters::Inputs::Events::InputStartedEvent& e);
    void OnInputEnded(const Characters::Inputs::Events::InputEndedEvent& e);
    void OnDisguiseStarted(const Managers::Events::DisguiseStartedEvent& e);

private:
    Engine::Task HitTask();
    bool isAttractedToGuy = false;
};

class BaseGirlMovementController : public Engine::Component {
public:
    float chaseDuration = 0.6f;                      // editor-set
    Engine::Ref<Engine::SceneObject> modelTransform; // editor-set: the model turned to face guy or slot

    void Awake() override;
    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;
    virtual void SetChasing(Characters::BaseGuy& guy) = 0;
    virtual void Dismiss() = 0;
    // Play is over: a chase still on its way ends where it is and never arrives.
    virtual void StopChasing() = 0;

    Engine::Transform* TargetFollower() const {
        return targetFollower ? &targetFollower->GetTransform() : nullptr;
    }
    bool IsChasing() const { return isChasing; }
    bool IsChasingDone() const { return isChasingDone; }

protected:
    bool isChasingDone = false;
    bool isChasing = false;
    BaseGirl* girl = nullptr;
    Engine::Ref<Characters::BaseGuy> guy;
    Engine::Ref<Engine::SceneObject> targetFollower;
};

class GirlMovementController final : public BaseGirlMovementController {
public:
    void Update() override;
    void Initialize() override;
    void DeInitialize() override;
    void SetChasing(Characters::BaseGuy& guy) override;
    // An unfinished chase ends where it is.
    void Dismiss() override;
    void StopChasing() override;

private:
    Characters::BaseGuy* Guy();
    Engine::Task ChaseTask();
    void Face(Engine::Vec3 worldPoint);
};

class BaseGirlHealthController : public Engine::Component {
public:
    void Awake() override;
    virtual void Initialize(int initialHealth) = 0;
    virtual void DeInitialize() = 0;
    virtual void ChangeHealth(int change) = 0;

    int CurrentHealth() const { return currentHealth; }

protected:
    int currentHealth = 0;
    BaseGirl* girl = nullptr;
};

class GirlHealthController final : public BaseGirlHealthController {
public:
    void Initialize(int initialHealth) override { currentHealth = initialHealth; }
    void DeInitialize() override {}
    // A girl at zero or below takes no more hits; reaching zero dismisses her.
    void ChangeHealth(int change) override;
};

class BaseGirl : public Base::BaseInteractableDesignElement<GirlInitializer> {
public:
    Engine::Ref<Engine::SceneObject> headTransform; // editor-set: thrown bags fly here

    void Awake() override;

    Engine::Transform& HeadTransform() const {
        return headTransform ? headTransform->GetTransform() : GetTransform();
    }
    BaseGirlMovementController* MovementController() const { return movementController; }
    BaseGirlHealthController* HealthController() const { return healthController; }
    GirlAnimatorController* AnimatorController() const { return animatorController; }
    Engine::Collider* Collider() const { return collider; }

protected:
    BaseGirlMovementController* movementController = nullptr;
    BaseGirlHealthController* healthController = nullptr;
    GirlAnimatorController* animatorController = nullptr;
};

class Girl final : public BaseGirl {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    void Initialize(std::shared_ptr<const GirlInitializer> initializationData) override;
    void DeInitialize() override;
    // Triggered once: the collider goes off.
    void Interact() override;

    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);

private:
    void SetColliderEnabled(bool value);
    // A resumed game must not re-arm a girl who already ran off: she would claim a second slot.
    bool isTriggered = false;
};

} // namespace BrindleGames::GamePlay::DesignElements::Girls
