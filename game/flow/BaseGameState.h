// One state of the game-state machine, authored as a data asset. State assets are shared content,
// yet each carries its own run-time active flag: that flag is the one truth of whether it runs.
#pragma once

#include "engine/content/Asset.h"

#include <string>

namespace BrindleGames::GameStates {

class BaseGameState : public Engine::Asset {
public:
    float delayForNextState = 0.f; // editor-set; seconds a move away from this state waits

    float DelayForNextState() const { return delayForNextState; }
    bool IsStateActive() const { return isStateActive; }

    // The flag is raised before the state's event goes out, so every handler sees it active.
    void StartState();
    void StopState();

    // Asset name and class, as the start-up log prints it.
    std::string ToString() const;

protected:
    virtual void InvokeStateStartEvent() = 0;
    virtual void OnStateStart() {}
    virtual void OnStateStop() {}

private:
    bool isStateActive = false;
};

} // namespace BrindleGames::GameStates
