// Chooses the guy's animation state: walking with the presses, turning round in suspicion, opening
// his arms to the girls walking with him, and the steps at the level end.
#pragma once

#include "engine/core/Transform.h"
#include "game/characters/animation/BaseAnimatorController.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/InputEvents.h"
#include "game/framework/events/ManagerEvents.h"

namespace BrindleGames::GamePlay::Characters {
class GuyFollowersController;
}

namespace BrindleGames::GamePlay::Characters::Animations {

class GuyAnimatorController final : public BaseAnimatorController {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Initialize() override;
    void DeInitialize() override;
    void LevelEndTriggered() { SetAnimatorState("StepUp"); }
    void ArrivedTopPlatform() { SetAnimatorState("Idle"); }
    // freedSlot, when given, counts as free whether or not the followers controller has heard yet.
    void UpdateOpenArms(bool playerFailed, const Engine::Transform* freedSlot = nullptr);

    bool IsSuspecting() const { return isSuspecting; }

    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);
    void OnInputStarted(const Inputs::Events::InputStartedEvent& e);
    void OnInputEnded(const Inputs::Events::InputEndedEvent& e);
    void OnSuspectStarted(const Managers::Events::SuspectStartedEvent& e);
    void OnSuspectFinishedUnsuccesfully(const Managers::Events::SuspectFinishedUnsuccesfullyEvent& e);
    void OnSuspectFinishedSuccessfully(const Managers::Events::SuspectFinishedSuccessfullyEvent& e);
    void OnGirlDoneChasing(const DesignElements::Events::GirlDoneChasingEvent& e);
    void OnGirlDismissed(const DesignElements::Events::GirlDismissedEvent& e);

private:
    Engine::Transform* CharacterTransform();

    bool isSuspecting = false;
    GuyFollowersController* followersController = nullptr;
    Engine::Ref<Engine::SceneObject> _characterTransform;
};

} // namespace BrindleGames::GamePlay::Characters::Animations
