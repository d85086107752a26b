/*
 * Teaches the player to let go when the suspect turns, on the levels listed in levelNumbers. Each
 * taught turn moves phase from Idle to LetGo, with time slowed, if the pointer is down, or
 * straight to Wait if it is up. Releasing leads from LetGo to Wait and pressing again leads back,
 * until the turn's result, the end of play, an unload or disabling calls Finish. The message is
 * shown on a pooled TapHandTutorial used as a prompt, so it does not act as the level's gate.
 */
#include "game/ui/tutorials/TurnTutorial.h"

#include "engine/ui/Graphic.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/framework/TimeScaleSystem.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/InputEvents.h"
#include "game/framework/events/LevelEvents.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/ui/FlowLink.h"
#include "game/ui/tutorials/TapHandTutorial.h"
#include "game/ui/tutorials/TutorialSystem.h"

#include <algorithm>

namespace BrindleGames::Tutorial {

using EventSystem::EventManager;
namespace InputEvents = GamePlay::Characters::Inputs::Events;
namespace SuspectEvents = GamePlay::Managers::Events;

void TurnTutorial::OnEnable() {
    EventManager::RegisterHandler<&TurnTutorial::OnGamePlaying>(this);
    EventManager::RegisterHandler<&TurnTutorial::OnGamePlayingEnd>(this);
    EventManager::RegisterHandler<&TurnTutorial::OnLevelUnloaded>(this);
    EventManager::RegisterHandler<&TurnTutorial::OnInputStarted>(this);
    EventManager::RegisterHandler<&TurnTutorial::OnInputEnded>(this);
    EventManager::RegisterHandler<&TurnTutorial::OnSuspectStarted>(this);
    EventManager::RegisterHandler<&TurnTutorial::OnCaught>(this);
    EventManager::RegisterHandler<&TurnTutorial::OnNotCaught>(this);
}

// Finish comes first so that no slow-down or prompt outlives this component, which from here on
// hears no event that could end them.
void TurnTutorial::OnDisable() {
    Finish();
    EventManager::UnregisterHandler<&TurnTutorial::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&TurnTutorial::OnGamePlayingEnd>(this);
    EventManager::UnregisterHandler<&TurnTutorial::OnLevelUnloaded>(this);
    EventManager::UnregisterHandler<&TurnTutorial::OnInputStarted>(this);
    EventManager::UnregisterHandler<&TurnTutorial::OnInputEnded>(this);
    EventManager::UnregisterHandler<&TurnTutorial::OnSuspectStarted>(this);
    EventManager::UnregisterHandler<&TurnTutorial::OnCaught>(this);
    EventManager::UnregisterHandler<&TurnTutorial::OnNotCaught>(this);
}

// The level reached, not the catalogue entry: a player who has looped the list is no beginner.
void TurnTutorial::OnGamePlaying(const GameStates::GamePlayingEvent&) {
    // Ends whatever a previous play left open before the count restarts; a retried level is
    // therefore taught again from its first turn.
    Finish();
    const int level = Windows::FlowLink::HighestLevelNumber();
    teachesThisLevel = std::find(levelNumbers.begin(), levelNumbers.end(), level) != levelNumbers.end();
    turnsTaught = 0;
    // Play starts with the first press, which is still held.
    pointerDown = true;
}

void TurnTutorial::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) {
    Finish();
}

void TurnTutorial::OnLevelUnloaded(const Levels::LevelUnloadedEvent&) {
    Finish();
    teachesThisLevel = false;
}

void TurnTutorial::OnInputStarted(const InputEvents::InputStartedEvent&) {
    pointerDown = true;
    // Pressing again while he still looks gets her caught: say it again, at full speed now.
    if (phase == Phase::Wait) {
        // Enter is not used here because it would slow time again. Time is already back to normal
        // since Enter(Phase::Wait), and the next release finds nothing to undo.
        ShowPrompt(letGoText);
        phase = Phase::LetGo;
    }
}

void TurnTutorial::OnInputEnded(const InputEvents::InputEndedEvent&) {
    pointerDown = false;
    if (phase == Phase::LetGo) {
        Enter(Phase::Wait);
    }
}

void TurnTutorial::OnSuspectStarted(const SuspectEvents::SuspectStartedEvent&) {
    // With turnsToTeach at 2, the first two turns of a play are taught and the third returns here,
    // leaving phase Idle so that presses and releases change no prompt.
    if (!teachesThisLevel || turnsTaught >= turnsToTeach) {
        return;
    }
    ++turnsTaught;
    Enter(pointerDown ? Phase::LetGo : Phase::Wait);
}

void TurnTutorial::OnCaught(const SuspectEvents::SuspectFinishedSuccessfullyEvent&) {
    Finish();
}

void TurnTutorial::OnNotCaught(const SuspectEvents::SuspectFinishedUnsuccesfullyEvent&) {
    Finish();
}

void TurnTutorial::Enter(Phase next) {
    phase = next;
    SlowTime(next == Phase::LetGo);
    ShowPrompt(next == Phase::LetGo ? letGoText : waitText);
}

// May run in any phase, and twice in a row: with nothing slowed SlowTime returns early, and with
// no prompt there is nothing to hide.
void TurnTutorial::Finish() {
    SlowTime(false);
    phase = Phase::Idle;
    if (TapHandTutorial* shown = prompt.Get(); shown && (shown->IsVisible() || shown->IsAppearing())) {
        shown->Disappear({}, {}, false);
    }
    // The hidden prompt goes back to the pool after its fade and may be handed out again, so the
    // next turn asks for one afresh.
    prompt = nullptr;
}

// Slowing is a request to the time-scale system, never a speed saved and put back here: a pause
// that starts or ends meanwhile (the settings pop-up) keeps its own effect.
void TurnTutorial::SlowTime(bool slow) {
    // A second request would overwrite slowRequest, and the first could then no longer be
    // released.
    if (slow == slowed) {
        return;
    }
    if (slow) {
        auto* timeScale = Brindle::GetSystem<TimeScale::TimeScaleSystem>();
        // Without a time-scale system the request is 0 and the lesson runs at normal speed; slowed
        // is still set, so the calls stay paired.
        slowRequest = timeScale ? timeScale->Request(slowTimeScale) : 0;
    } else {
        TimeScale::ReleaseTimeScale(slowRequest);
    }
    slowed = slow;
}

void TurnTutorial::ShowPrompt(const std::string& message) {
    // A prompt that is up or on its way is kept and just gets the new text, so going from LetGo to
    // Wait does not restart the hand.
    if (!prompt || !(prompt->IsVisible() || prompt->IsAppearing())) {
        auto* tutorials = Brindle::GetSystem<TutorialSystem>();
        prompt = tutorials ? tutorials->ForceGet<TapHandTutorial>() : nullptr;
        if (TapHandTutorial* shown = prompt.Get()) {
            // Must come before Show, since the tutorial reads its prompt mark while appearing; as
            // a gate it would wait for the first press and start the game.
            shown->UseAsPrompt();
        }
        Windows::IWindowExtentions::Show(prompt.Get());
    }
    if (TapHandTutorial* shown = prompt.Get(); shown && shown->text) {
        shown->text->SetText(message);
    }
}

} // namespace BrindleGames::Tutorial
