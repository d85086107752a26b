/*
 * Listens to game events while enabled and answers each with one fixed vibration pattern. An event
 * reaches its handler through EventManager, and the handler calls the vibration system, which is
 * looked up on the first event and remembered afterwards. Handlers read nothing from the event, as
 * its type alone chooses the pattern.
 */
#include "game/audio/HapticManager.h"

#include "game/audio/VibrationSystem.h"
// Completes the bag-collected event, whose payload carries a transform snapshot.
#include "game/levels/TransformRecords.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"

#include <stdexcept>

namespace BrindleGames::Vibration {

using EventSystem::EventManager;

VibrationSystem& HapticManager::Vibration() {
    if (!_vibrationSystem) {
        // Looked up here rather than in OnEnable, so this component may be enabled before the
        // vibration system exists. If it is still absent when the first event arrives, the handler
        // throws.
        _vibrationSystem = Brindle::GetSystem<VibrationSystem>();
        if (!_vibrationSystem) {
            throw std::logic_error("HapticManager: no vibration system");
        }
    }
    return *_vibrationSystem;
}

// The event type comes from the parameter of the handler named in the template argument, so no
// separate event list is needed. Each handler added here needs its counterpart in OnDisable.
void HapticManager::OnEnable() {
    EventManager::RegisterHandler<&HapticManager::OnGameWon>(this);
    EventManager::RegisterHandler<&HapticManager::OnGameFailed>(this);
    EventManager::RegisterHandler<&HapticManager::OnShoppingBagCollected>(this);
    EventManager::RegisterHandler<&HapticManager::OnTrashTriggered>(this);
    EventManager::RegisterHandler<&HapticManager::OnGirlDismissed>(this);
    EventManager::RegisterHandler<&HapticManager::OnSuspectStarted>(this);
    EventManager::RegisterHandler<&HapticManager::OnSuspectFinishedUnsuccesfully>(this);
    EventManager::RegisterHandler<&HapticManager::OnStepGirlDummyShoppingBagThrown>(this);
}

// Mirrors OnEnable line for line; a handler left out would stay registered with this object after
// it is disabled.
void HapticManager::OnDisable() {
    EventManager::UnregisterHandler<&HapticManager::OnGameWon>(this);
    EventManager::UnregisterHandler<&HapticManager::OnGameFailed>(this);
    EventManager::UnregisterHandler<&HapticManager::OnShoppingBagCollected>(this);
    EventManager::UnregisterHandler<&HapticManager::OnTrashTriggered>(this);
    EventManager::UnregisterHandler<&HapticManager::OnGirlDismissed>(this);
    EventManager::UnregisterHandler<&HapticManager::OnSuspectStarted>(this);
    EventManager::UnregisterHandler<&HapticManager::OnSuspectFinishedUnsuccesfully>(this);
    EventManager::UnregisterHandler<&HapticManager::OnStepGirlDummyShoppingBagThrown>(this);
}

// The moments are rare and distinct, so none of them goes through the rate limit.
void HapticManager::OnGameWon(const GameStates::GameWonEvent&) { Vibration().TriggerSuccess(); }
void HapticManager::OnGameFailed(const GameStates::GameFailedEvent&) { Vibration().TriggerFailure(); }
void HapticManager::OnShoppingBagCollected(const GamePlay::DesignElements::Events::ShoppingBagCollectedEvent&) {
    Vibration().TriggerLight();
}
void HapticManager::OnTrashTriggered(const GamePlay::DesignElements::Events::TrashTriggeredEvent&) {
    Vibration().TriggerWarning();
}
void HapticManager::OnGirlDismissed(const GamePlay::DesignElements::Events::GirlDismissedEvent&) {
    Vibration().TriggerMedium();
}
// The same pattern as for trash, so the two cannot be told apart by feel.
void HapticManager::OnSuspectStarted(const GamePlay::Managers::Events::SuspectStartedEvent&) {
    Vibration().TriggerWarning();
}
void HapticManager::OnSuspectFinishedUnsuccesfully(const GamePlay::Managers::Events::SuspectFinishedUnsuccesfullyEvent&) {
    Vibration().TriggerLight();
}
// A dummy bag gives the medium pattern, whereas a collected bag gives the light one.
void HapticManager::OnStepGirlDummyShoppingBagThrown(
    const GamePlay::DesignElements::Events::StepGirlDummyShoppingBagThrownEvent&) {
    Vibration().TriggerMedium();
}

} // namespace BrindleGames::Vibration
