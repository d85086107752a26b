// The shopper's three-valued state, read by the suspicion check.
#pragma once

#include "engine/core/Component.h"

namespace BrindleGames::GamePlay::Characters {

enum class CharacterState : int { Idling = 0, Moving = 1, Disguising = 2 };

class CharacterStateController : public Engine::Component {
public:
    void Initialize() { currentState = CharacterState::Idling; }
    void Disguise() { currentState = CharacterState::Disguising; }
    void Undisguise() { currentState = CharacterState::Moving; }
    CharacterState CurrentState() const { return currentState; }
    // The hub sets the start state itself.
    void SetState(CharacterState state) { currentState = state; }

private:
    CharacterState currentState = CharacterState::Idling;
};

} // namespace BrindleGames::GamePlay::Characters
