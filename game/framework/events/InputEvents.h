// Touch input reaching the game: the first accepted press of a level, presses and releases, and the tutorial gate that opens input.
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
