// The six states of the game: what each announces when it starts and which screen it brings up.
#pragma once

#include "game/flow/BaseGameState.h"

namespace BrindleGames::GameStates {

class GameInitialState final : public BaseGameState {
protected:
    void InvokeStateStartEvent() override;
    void OnStateStart() override;
    void OnStateStop() override;
};

class GameReadyState final : public BaseGameState {
protected:
    void InvokeStateStartEvent() override;
    void OnStateStart() override;
    // Clears the whole shared scheduler, not only the tutorial step: a delayed move still waiting is
    // dropped with it.
    void OnStateStop() override;
};

class GamePlayingState final : public BaseGameState {
protected:
    void InvokeStateStartEvent() override;
    void OnStateStart() override;
    void OnStateStop() override;
};

class GamePausedState final : public BaseGameState {
protected:
    void InvokeStateStartEvent() override;
};

class GameWonState final : public BaseGameState {
protected:
    void InvokeStateStartEvent() override;
    void OnStateStart() override;
    void OnStateStop() override;
};

class GameFailedState final : public BaseGameState {
protected:
    void InvokeStateStartEvent() override;
    void OnStateStart() override;
    void OnStateStop() override;
};

} // namespace BrindleGames::GameStates
