/*
 * Keeps the result of the current level and turns it into words on the end screens. LevelOutcome
 * gathers the result from game events and wipes it when play starts; OutcomeWords and WonWords
 * look it up in the engine and compare it in LateUpdate with what they last wrote. Polling lets a
 * screen that is already up take in a result that arrives late. LevelOutcome has to be enabled
 * before play starts, or the level's number and events pass it by.
 */
#include "game/ui/screens/OutcomeWords.h"

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/CharacterEvents.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/ui/FlowLink.h"
#include "game/utilities/StringExtentions.h"

namespace BrindleGames::Windows::MainUISystem {

using EventSystem::EventManager;
namespace CharacterEvents = GamePlay::Characters::Events;

void LevelOutcome::OnEnable() {
    EventManager::RegisterHandler<&LevelOutcome::OnGamePlaying>(this);
    EventManager::RegisterHandler<&LevelOutcome::OnCaught>(this);
    EventManager::RegisterHandler<&LevelOutcome::OnLevelEnd>(this);
    EventManager::RegisterHandler<&LevelOutcome::OnStairClimbed>(this);
    EventManager::RegisterHandler<&LevelOutcome::OnReachedTop>(this);
    EventManager::RegisterHandler<&LevelOutcome::OnCannotReachTop>(this);
}

void LevelOutcome::OnDisable() {
    EventManager::UnregisterHandler<&LevelOutcome::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&LevelOutcome::OnCaught>(this);
    EventManager::UnregisterHandler<&LevelOutcome::OnLevelEnd>(this);
    EventManager::UnregisterHandler<&LevelOutcome::OnStairClimbed>(this);
    EventManager::UnregisterHandler<&LevelOutcome::OnReachedTop>(this);
    EventManager::UnregisterHandler<&LevelOutcome::OnCannotReachTop>(this);
}

// The result stays readable through the end screens until the next play begins. The stair count
// must restart with it, or a climb from the level before would turn NoStairs into ShortOfTheTop.
void LevelOutcome::OnGamePlaying(const GameStates::GamePlayingEvent&) {
    reason = LossReason::None;
    win = WinReason::None;
    stairsClimbed = 0;
    levelNumber = Windows::FlowLink::HighestLevelNumber();
}

// Overwrites whatever reason stood, while OnLevelEnd writes only over None, so a catch wins in
// either order of the two events.
void LevelOutcome::OnCaught(const GamePlay::Managers::Events::SuspectFinishedSuccessfullyEvent&) {
    reason = LossReason::Caught;
}

// Once he is at the stairs the only way left to lose is a girl still walking with him.
void LevelOutcome::OnLevelEnd(const GamePlay::DesignElements::Events::LevelEndTriggeredEvent&) {
    if (reason == LossReason::None) {
        reason = LossReason::GirlAtStairs;
    }
}

void LevelOutcome::OnStairClimbed(const CharacterEvents::CharacterStairBagDroppedEvent&) {
    ++stairsClimbed;
}

void LevelOutcome::OnReachedTop(const CharacterEvents::CharacterReachedLevelEndTopEvent&) {
    win = WinReason::Top;
}

void LevelOutcome::OnCannotReachTop(const CharacterEvents::CharacterCannotReachLevelEndTopEvent&) {
    // With 3 stairs climbed the win is ShortOfTheTop, with 0 it is NoStairs, so the stair events
    // must be heard before this one.
    win = stairsClimbed > 0 ? WinReason::ShortOfTheTop : WinReason::NoStairs;
}

void OutcomeWords::OnEnable() {
    if (!outcome) {
        outcome = GetEngine().FindFirstOfType<LevelOutcome>();
    }
    // Starting from None, a loss already known is written at once; with none known yet the texts
    // keep what they had until LateUpdate sees one.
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

void WonWords::OnEnable() {
    if (!outcome) {
        outcome = GetEngine().FindFirstOfType<LevelOutcome>();
    }
    // The -1 makes the level number differ, so title and level are written on enabling even if the
    // reason is the same as last time.
    shownLevel = -1;
    LateUpdate();
}

void WonWords::LateUpdate() {
    const LevelOutcome* o = outcome.Get();
    const WinReason reason = o ? o->Win() : WinReason::None;
    const int number = o ? o->LevelNumber() : 1;
    if (reason != shown || number != shownLevel) {
        Show(reason, number);
    }
}

// With no outcome heard (no LevelOutcome in the game) the plain title stands.
void WonWords::Show(WinReason reason, int levelNumber) {
    shown = reason;
    shownLevel = levelNumber;
    if (Engine::Text* t = title.Get()) {
        t->SetText(reason == WinReason::ShortOfTheTop ? shortTitle
                   : reason == WinReason::NoStairs    ? noStairsTitle
                                                      : topTitle);
    }
    if (Engine::Text* l = level.Get()) {
        // "Level {level}" with level 7 gives "Level 7"; a format without the mark is shown as it
        // stands.
        l->SetText(Utilities::Extentions::StringExtentions::ReplaceAll(levelFormat, "{level}",
                                                                       std::to_string(levelNumber)));
    }
}

} // namespace BrindleGames::Windows::MainUISystem
