// Touch input reaching the game: the first accepted press of a level, presses and releases, the
// tutorial gate that opens input, and the prompts shown during play, which open nothing.
#pragma once

#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames::GamePlay::Characters::Inputs::Events {

// Defines four input signals without any payload: the type is the whole message. No position,
// finger or time is carried, so a listener that needs those must read them elsewhere. Create
// returns a fresh, empty value each time, and nothing here enforces the order in which the signals
// are sent.
class FirstInputEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "FirstInputEvent";
    static FirstInputEvent Create() {
        FirstInputEvent e;
        return e;
    }
};

class TutorialAppearingCompletedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "TutorialAppearingCompletedEvent";
    static TutorialAppearingCompletedEvent Create() {
        TutorialAppearingCompletedEvent e;
        return e;
    }
};

// A hand prompt shown during play (the turn tutorial's "Let go!") has appeared. It is not the
// level's gate: input is open by then, and a prompt appearing after the level has closed input must
// not open it again, so it has this event of its own instead of TutorialAppearingCompletedEvent.
class TutorialPromptAppearingCompletedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "TutorialPromptAppearingCompletedEvent";
    static TutorialPromptAppearingCompletedEvent Create() {
        TutorialPromptAppearingCompletedEvent e;
        return e;
    }
};

class InputStartedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "InputStartedEvent";
    static InputStartedEvent Create() {
        InputStartedEvent e;
        return e;
    }
};

// Has no link to the InputStartedEvent it belongs to, so a listener that measures or pairs presses
// must keep its own state between the two.
class InputEndedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "InputEndedEvent";
    static InputEndedEvent Create() {
        InputEndedEvent e;
        return e;
    }
};

} // namespace BrindleGames::GamePlay::Characters::Inputs::Events
