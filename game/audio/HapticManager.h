// Turns gameplay moments (bag collected, trash hit, girl dismissed, the guy looking back, winning,
// failing) into haptic patterns while it is enabled.
#pragma once

#include "engine/core/Component.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/framework/events/ShoppingBagCollectedEvent.h"

namespace BrindleGames::Vibration {

// A forward declaration is enough, since this header only names the system by pointer and
// reference.
class VibrationSystem;

class HapticManager final : public Engine::Component {
public:
    // The two calls form a pair: what the first registers, the second removes.
    void OnEnable() override;
    void OnDisable() override;

    // EventManager is given these members by address, so changing a parameter type changes which
    // event the handler receives.
    void OnGameWon(const GameStates::GameWonEvent& e);
    void OnGameFailed(const GameStates::GameFailedEvent& e);
    void OnShoppingBagCollected(const GamePlay::DesignElements::Events::ShoppingBagCollectedEvent& e);
    void OnTrashTriggered(const GamePlay::DesignElements::Events::TrashTriggeredEvent& e);
    void OnGirlDismissed(const GamePlay::DesignElements::Events::GirlDismissedEvent& e);
    void OnSuspectStarted(const GamePlay::Managers::Events::SuspectStartedEvent& e);
    void OnSuspectFinishedUnsuccesfully(const GamePlay::Managers::Events::SuspectFinishedUnsuccesfullyEvent& e);
    void OnStepGirlDummyShoppingBagThrown(const GamePlay::DesignElements::Events::StepGirlDummyShoppingBagThrownEvent& e);

private:
    // Returns a usable system or throws std::logic_error, so callers need no null check.
    VibrationSystem& Vibration();

    // Not owned. Null until the first event, then kept even across disabling, so the system must
    // outlive its use here.
    VibrationSystem* _vibrationSystem = nullptr;
};

} // namespace BrindleGames::Vibration
