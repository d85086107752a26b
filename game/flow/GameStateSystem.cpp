/*
 * Runs the game's state changes: a request goes through MoveToState, which may wait for the
 * leaving state's delay, and ends in MoveToStateInstantly, which stops the old state, makes the
 * new one current and starts it. The current state pointer and the saved history change together
 * in SetCurrentGameState, apart from the lazy fallback to the initial state in CurrentGameState.
 * Initialize starts the first state and then listens for loaded levels, which force a move to the
 * ready state.
 */
#include "game/flow/GameStateSystem.h"

#include "engine/core/Log.h"
#include "game/flow/GameStates.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/LevelEvents.h"
#include "game/utilities/Counter.h"
#include "game/utilities/StringExtentions.h"

#include <stdexcept>

namespace BrindleGames::GameStates {

using EventSystem::EventManager;

std::span<const Save::SavedField> GameStateSystem::SavedFields() const {
    // Static because the returned span only points at the array, which must outlive the call.
    static const Save::SavedField fields[] = {
        Save::SavedAs<&GameStateSystem::gamesStarted>("Brindle.Game.GamesStarted"),
        Save::SavedAs<&GameStateSystem::gamesWon>("Brindle.Game.GamesWon"),
        Save::SavedAs<&GameStateSystem::gamesFailed>("Brindle.Game.GamesFailed"),
        Save::SavedAs<&GameStateSystem::isNewUser>("Brindle.Game.IsNewUser"),
        Save::SavedAs<&GameStateSystem::gameStateHistory>("Brindle.Game.History"),
    };
    return fields;
}

BaseGameState* GameStateSystem::TryGetGameState(std::type_index type) const {
    for (const BaseGameState* state : gameStates) {
        // Empty slots in the authored list are skipped. The class must match exactly; a subclass
        // of the wanted state does not count.
        if (state && std::type_index(typeid(*state)) == type) {
            // State assets are read-only content except for their own active flag, which the
            // machine alone raises and lowers.
            return const_cast<BaseGameState*>(state);
        }
    }
    std::string name(GameStateClasses().NameOf(type));
    throw std::runtime_error("There is no state for " + (name.empty() ? std::string(type.name()) : name) +
                             " in the Game State List!");
}

BaseGameState* GameStateSystem::CurrentGameState() {
    // Callers in this class rely on this fallback to get a state they can use without a null
    // check.
    if (!_currentGameState) {
        _currentGameState = TryGetGameState(typeid(GameInitialState));
        gameStateHistory.Push(typeid(GameInitialState));
        Engine::Debug::Log("Newly initialized current state added to history: " +
                           std::string(Utilities::Extentions::StringExtentions::GetLastType(
                               GameStateClasses().NameOf(gameStateHistory.Top()))));
    }
    return _currentGameState;
}

void GameStateSystem::SetCurrentGameState(BaseGameState* state) {
    _currentGameState = state;
    // Null leaves the history alone, and the next read of the current state falls back to the
    // initial state.
    if (state) {
        gameStateHistory.Push(typeid(*state));
    }
}

bool GameStateSystem::IsGameInitialState() { return CurrentIs<GameInitialState>(); }
bool GameStateSystem::IsGamePlaying() { return CurrentIs<GamePlayingState>(); }
bool GameStateSystem::IsGamePaused() { return CurrentIs<GamePausedState>(); }
bool GameStateSystem::IsGameWon() { return CurrentIs<GameWonState>(); }
bool GameStateSystem::IsGameFailed() { return CurrentIs<GameFailedState>(); }

void GameStateSystem::StartGame() {
    Utilities::CountUp(gamesStarted);
    MoveToState<GamePlayingState>(false);
}
void GameStateSystem::PauseGame() { MoveToState<GamePausedState>(false); }
// Enters the same state as StartGame but leaves gamesStarted alone, so a pause and resume is not
// counted as a new game.
void GameStateSystem::ResumeGame() { MoveToState<GamePlayingState>(false); }
void GameStateSystem::WinGame() {
    Utilities::CountUp(gamesWon);
    MoveToState<GameWonState>(false);
}
void GameStateSystem::FailGame() {
    Utilities::CountUp(gamesFailed);
    MoveToState<GameFailedState>(false);
}

void GameStateSystem::MoveToState(std::type_index nextState, bool force) {
    BaseGameState* current = CurrentGameState();
    if (!current->IsStateActive()) {
        return;
    }
    // During the delay the leaving state stays current and active; it is stopped only when the
    // scheduled call runs. That call reads the current state afresh instead of keeping the one
    // seen here.
    if (current->DelayForNextState() > 0.f) {
        // The Ref lets the scheduled call find out that the system has gone, where a captured this
        // would dangle.
        Engine::Ref<GameStateSystem> self(this);
        GetEngine().Scheduler().Delay(current->DelayForNextState(), [self, nextState, force] {
            if (GameStateSystem* system = self.Get()) {
                system->MoveToStateInstantly(nextState, force);
            }
        });
        return;
    }
    MoveToStateInstantly(nextState, force);
}

void GameStateSystem::MoveToStateInstantly(std::type_index nextState, bool force) {
    BaseGameState* current = CurrentGameState();
    // Without force, a move to the state already current does nothing. With force the state is
    // stopped, pushed on the history once more and started again.
    if (!force && std::type_index(typeid(*current)) == nextState) {
        return;
    }
    // The old state is still current while it stops, and the new one is current before it starts,
    // so handlers of its start event that ask this system already see the new state.
    current->StopState();
    SetCurrentGameState(TryGetGameState(nextState));
    _currentGameState->StartState();
}

void GameStateSystem::InitializeState() {
    if (!gameStateHistory.Empty() && useHistoryForInitialState) {
        // Popping first keeps the history the same length, because SetCurrentGameState pushes the
        // class again: initial, playing becomes initial, then initial, playing once more.
        SetCurrentGameState(TryGetGameState(gameStateHistory.Pop()));
        Engine::Debug::Log("Loaded current state from history.");
    }
    BaseGameState* current = CurrentGameState();
    Engine::Debug::Log("Current state: " + current->ToString());
    current->StartState();
}

void GameStateSystem::Initialize() {
    InitializeState();
    EventManager::RegisterHandler<&GameStateSystem::OnLevelLoaded>(this);
}

void GameStateSystem::DeInitialize() { EventManager::UnregisterHandler<&GameStateSystem::OnLevelLoaded>(this); }

// Cuts the live history, not a copy, down to its newest entry: initial, ready, playing is saved as
// playing alone.
void GameStateSystem::PreSave() {
    if (gameStateHistory.Empty()) {
        return;
    }
    std::type_index top = gameStateHistory.Top();
    gameStateHistory.Clear();
    gameStateHistory.Push(top);
}

// Forced so that a level loaded while the ready state is current restarts it. Force does not skip
// the active check or the delay in MoveToState.
void GameStateSystem::OnLevelLoaded(const Levels::LevelLoadedEvent&) { MoveToState<GameReadyState>(true); }

void GameStateSystem::LogHistory() const {
    std::string text = "Game State History: ";
    for (auto it = gameStateHistory.entries.rbegin(); it != gameStateHistory.entries.rend(); ++it) {
        text += std::string(GameStateClasses().NameOf(*it)) + " - ";
    }
    Engine::Debug::Log(text);
}

} // namespace BrindleGames::GameStates
