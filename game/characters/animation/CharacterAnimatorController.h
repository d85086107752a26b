// Chooses the shopper's animation state from the game's events: walking with or without bags,
// hiding, throwing, failing and the level-end moves.
#pragma once

#include "game/characters/animation/BaseAnimatorController.h"
#include "game/characters/shopper/CharacterExtensionPoints.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/InputEvents.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/framework/events/ShoppingBagCollectedEvent.h"
#include "game/levels/TransformRecords.h"

#include "engine/core/Task.h"

namespace BrindleGames::GamePlay::Characters::Animations {

// The calls that can be made on a shopper's animation without knowing the concrete controller. It
// holds the throw and disguise flags and the bag controller, but leaves all transitions to the
// derived class.
class BaseCharacterAnimatorController : public BaseAnimatorController {
public:
    virtual void Throw() = 0;
    virtual void Walk() = 0;
    virtual void Disguise() = 0;
    virtual void Idle() = 0;
    virtual void StepUp() = 0;
    virtual void Slap() = 0;
    virtual void Kick() = 0;
    virtual void StairBagDrop() = 0;
    virtual void Win(bool alternative) = 0;

    bool IsDisguising() const { return isDisguising; }
    bool IsThrowing() const { return isThrowing; }

protected:
    // Not owned; null when the object has no such component, which Walk treats as zero bags.
    BaseCharacterDummyBagController* dummyBagController = nullptr;
    // Set by Disguise and cleared by DisguiseEndedEvent, Initialize or DeInitialize. Walk and Idle
    // leave it alone, so it can outlast the Disguise state.
    bool isDisguising = false;
    // While set, Walk does nothing. Cleared by DummyShoppingBagThrownEvent, Initialize or
    // DeInitialize.
    bool isThrowing = false;
};

// Receives events only between OnEnable and OnDisable; the direct calls need just an Awake that
// found an animator.
class CharacterAnimatorController final : public BaseCharacterAnimatorController {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Initialize() override;
    void DeInitialize() override;
    void Throw() override;
    void Walk() override;
    void Disguise() override;
    void Idle() override;
    // This and the next four write their state directly, without testing isGamePlaying or
    // isThrowing and without changing a flag, so a later Walk call may replace it.
    void StepUp() override { SetAnimatorState("StepUp"); }
    void Slap() override { SetAnimatorState("Slap"); }
    void Kick() override { SetAnimatorState("Kick"); }
    void StairBagDrop() override { SetAnimatorState("StairBagDrop"); }
    void Win(bool alternative) override { SetAnimatorState(alternative ? "AlternativeWin" : "Win"); }

    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);
    void OnInputStarted(const Inputs::Events::InputStartedEvent& e);
    void OnGameFailed(const GameStates::GameFailedEvent& e);
    void OnDummyShoppingBagThrown(const DesignElements::Events::DummyShoppingBagThrownEvent& e);
    void OnSuspectStarted(const Managers::Events::SuspectStartedEvent& e);
    void OnShoppingBagCollected(const DesignElements::Events::ShoppingBagCollectedEvent& e);
    void OnDisguiseEnded(const Managers::Events::DisguiseEndedEvent& e);

private:
    // Runs as an engine task started by Throw; DeInitialize stops it.
    Engine::Task ThrowTask();
};

} // namespace BrindleGames::GamePlay::Characters::Animations
