/*
 * Gives each state its start event and its screen. The base class fixes the sequence: StartState
 * raises the active flag, sends the event and then runs the state's own start step, while
 * StopState lowers the flag before the stop step. Windows are reached through the current engine's
 * FlowScreens module, so the states hold no reference to them.
 */
#include "game/flow/GameStates.h"

#include "game/flow/FlowScreens.h"
#include "game/framework/EventManager.h"
#include "game/framework/TypeName.h"
#include "game/framework/events/GameStateEvents.h"

namespace BrindleGames::GameStates {

using EventSystem::EventManager;
using Flow::FlowWindow;

namespace {
void Show(FlowWindow window) {
    if (Flow::FlowScreens* screens = Flow::FlowScreens::Of(Engine::Engine::Current())) {
        screens->ShowWindow(window);
    }
}
void Hide(FlowWindow window) {
    if (Flow::FlowScreens* screens = Flow::FlowScreens::Of(Engine::Engine::Current())) {
        screens->HideWindow(window);
    }
}
} // namespace

void BaseGameState::StartState() {
    // Raised before the event goes out, because GameStateSystem ignores move requests while the
    // current state is inactive, and a handler may ask for one.
    isStateActive = true;
    InvokeStateStartEvent();
    OnStateStart();
}

void BaseGameState::StopState() {
    // Lowered first, so a move requested while the state is stopping is ignored instead of
    // starting a second change inside this one.
    isStateActive = false;
    OnStateStop();
}

std::string BaseGameState::ToString() const { return Key() + " (" + FullTypeName(typeid(*this)) + ")"; }

void GameInitialState::InvokeStateStartEvent() { EventManager::Send(GameInitialEvent::Create(this)); }
void GameInitialState::OnStateStart() { Show(FlowWindow::MainMenu); }
void GameInitialState::OnStateStop() { Hide(FlowWindow::MainMenu); }

void GameReadyState::InvokeStateStartEvent() { EventManager::Send(GameReadyEvent::Create(this)); }
void GameReadyState::OnStateStart() {
    // One frame later, so that the level's first frame has run before the tutorial looks at it.
    Engine::Engine& engine = Engine::Engine::Current();
    // The engine is passed as a parameter, not captured: parameters live in the coroutine frame,
    // but captures belong to the temporary lambda, which is gone before the task resumes.
    engine.Scheduler().Start([](Engine::Engine& e) -> Engine::Task {
        co_await Engine::NextFrame();
        if (Flow::FlowScreens* screens = Flow::FlowScreens::Of(e)) {
            screens->ShowSwipeTutorial();
        }
    }(engine));
}
void GameReadyState::OnStateStop() { Engine::Engine::Current().Scheduler().StopAll(); }

void GamePlayingState::InvokeStateStartEvent() { EventManager::Send(GamePlayingEvent::Create(this)); }
void GamePlayingState::OnStateStart() { Show(FlowWindow::GamePlay); }
void GamePlayingState::OnStateStop() {
    // Also sent when the game is paused, since pausing leaves this state.
    EventManager::Send(GamePlayingEndEvent::Create());
    Hide(FlowWindow::GamePlay);
}

// Brings up no window here; coming from the playing state, the gameplay window has already been
// hidden, and resuming shows it again.
void GamePausedState::InvokeStateStartEvent() { EventManager::Send(GamePausedEvent::Create(this)); }

void GameWonState::InvokeStateStartEvent() { EventManager::Send(GameWonEvent::Create(this)); }
void GameWonState::OnStateStart() { Show(FlowWindow::GameWon); }
void GameWonState::OnStateStop() { Hide(FlowWindow::GameWon); }

void GameFailedState::InvokeStateStartEvent() { EventManager::Send(GameFailedEvent::Create(this)); }
void GameFailedState::OnStateStart() { Show(FlowWindow::GameFailed); }
void GameFailedState::OnStateStop() { Hide(FlowWindow::GameFailed); }

} // namespace BrindleGames::GameStates
