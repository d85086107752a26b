// The game-state machine: holds the current state, moves between states on request (after the
// leaving state's delay, if it has one), counts games started, won and failed, and keeps the history
// of states entered in the save data.
#pragma once

#include "game/flow/BaseGameState.h"
#include "game/flow/GameStateClasses.h"
#include "game/framework/BaseSystem.h"

#include <typeindex>
#include <vector>

namespace BrindleGames::Levels {
class LevelLoadedEvent;
}

namespace BrindleGames::GameStates {

class GameStateSystem final : public BaseSystem<GameStateSystem> {
public:
    std::vector<const BaseGameState*> gameStates; // editor-set; the first asset of each class is used
    bool useHistoryForInitialState = false;       // editor-set

    // The current state; the first read with none current makes the initial state current (not started).
    BaseGameState* CurrentGameState();
    // Makes the state current and pushes its class on the history; starts and stops nothing.
    void SetCurrentGameState(BaseGameState* state);

    int GamesStarted() const { return gamesStarted; }
    int GamesWon() const { return gamesWon; }
    int GamesFailed() const { return gamesFailed; }
    bool IsNewUser() const { return isNewUser; }
    void SetIsNewUser(bool value) { isNewUser = value; }
    const GameStateHistory& GetGameStateHistory() const { return gameStateHistory; }
    void SetGameStateHistory(GameStateHistory history) { gameStateHistory = std::move(history); }

    bool IsGameInitialState();
    bool IsGamePlaying();
    bool IsGamePaused();
    bool IsGameWon();
    bool IsGameFailed();

    void StartGame();
    void PauseGame();
    void ResumeGame();
    void WinGame();
    void FailGame();

    // Ignored while the current state is inactive (it is stopping); waits the current state's delay.
    void MoveToState(std::type_index nextState, bool force);
    template <class T> void MoveToState(bool force) { MoveToState(typeid(T), force); }

    void ResetHistory() { gameStateHistory.Clear(); }
    void LogHistory() const;

    void Initialize() override;
    void DeInitialize() override;
    void PreSave() override;

    std::span<const Save::SavedField> SavedFields() const override;

    void OnLevelLoaded(const Levels::LevelLoadedEvent& e);

private:
    void InitializeState();
    void MoveToStateInstantly(std::type_index nextState, bool force);
    // The first state asset of exactly that class; throws with the authored message when there is none.
    BaseGameState* TryGetGameState(std::type_index type) const;
    template <class T> bool CurrentIs() { return dynamic_cast<T*>(CurrentGameState()) != nullptr; }

    BaseGameState* _currentGameState = nullptr;

public:
    // Saved fields (public so that the save table can name them).
    int gamesStarted = 0;
    int gamesWon = 0;
    int gamesFailed = 0;
    bool isNewUser = true;
    GameStateHistory gameStateHistory;
};

} // namespace BrindleGames::GameStates
