/*
 * Works out why a level was lost and puts the matching words on the screen. LevelOutcome turns
 * three events into one LossReason; OutcomeWords polls that reason in LateUpdate and rewrites its
 * texts only when it differs from the one shown. The reason may therefore change after the screen
 * is already up.
 */
#include "game/ui/screens/OutcomeWords.h"

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/ManagerEvents.h"

namespace BrindleGames::Windows::MainUISystem {

using EventSystem::EventManager;

void LevelOutcome::OnEnable() {
    EventManager::RegisterHandler<&LevelOutcome::OnGamePlaying>(this);
    EventManager::RegisterHandler<&LevelOutcome::OnCaught>(this);
    EventManager::RegisterHandler<&LevelOutcome::OnLevelEnd>(this);
}

void LevelOutcome::OnDisable() {
    EventManager::UnregisterHandler<&LevelOutcome::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&LevelOutcome::OnCaught>(this);
    EventManager::UnregisterHandler<&LevelOutcome::OnLevelEnd>(this);
}

void LevelOutcome::OnGamePlaying(const GameStates::GamePlayingEvent&) {
    // Needed for each new play: OnLevelEnd only writes over None, so an old reason would otherwise
    // stay.
    reason = LossReason::None;
}

void LevelOutcome::OnCaught(const GamePlay::Managers::Events::SuspectFinishedSuccessfullyEvent&) {
    // Written without a check, so a catch wins in either order: it replaces GirlAtStairs, and
    // OnLevelEnd leaves Caught alone.
    reason = LossReason::Caught;
}

// Once he is at the stairs the only way left to lose is a girl still walking with him.
void LevelOutcome::OnLevelEnd(const GamePlay::DesignElements::Events::LevelEndTriggeredEvent&) {
    if (reason == LossReason::None) {
        reason = LossReason::GirlAtStairs;
    }
}

void OutcomeWords::OnEnable() {
    if (!outcome) {
        outcome = GetEngine().FindFirstOfType<LevelOutcome>();
    }
    // Show runs only on a change, so going back to None lets the call below write an already known
    // reason at once.
    shown = LossReason::None;
    LateUpdate();
}

void OutcomeWords::LateUpdate() {
    const LossReason reason = outcome ? outcome->Reason() : LossReason::None;
    if (reason != shown) {
        Show(reason);
    }
}

void OutcomeWords::Show(LossReason reason) {
    shown = reason;
    const bool girl = reason == LossReason::GirlAtStairs;
    if (Engine::Text* t = title.Get()) {
        t->SetText(girl ? girlTitle : caughtTitle);
    }
    if (Engine::Text* d = detail.Get()) {
        d->SetText(reason == LossReason::None ? std::string() : girl ? girlDetail : caughtDetail);
    }
}

} // namespace BrindleGames::Windows::MainUISystem
