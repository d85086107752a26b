// Drives an authored animator by one bool parameter per state: choosing a state turns its bool on
// and every other listed bool off.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace BrindleGames::GamePlay::Characters::Animations {

class BaseAnimatorController : public Engine::Component {
public:
    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;

    const std::vector<std::string>& AllStates() const { return allStates; }
    bool IsGamePlaying() const { return isGamePlaying; }
    bool IsMoving() const { return isMoving; }
    Engine::Animator* Animator() const { return animator; }

protected:
    // A name not in the list clears every parameter.
    void SetAnimatorState(std::string_view currentState);
    // The first animator among the object's children.
    void FetchAnimator();

    Engine::Animator* animator = nullptr;
    std::vector<std::string> allStates;
    bool isGamePlaying = false;
    bool isMoving = false;
};

} // namespace BrindleGames::GamePlay::Characters::Animations
