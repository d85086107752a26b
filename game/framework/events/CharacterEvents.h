// The shopper's climb at the level end.
#pragma once

#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames::GamePlay::Characters::Events {

// Defines three events for the climb: one carries a step number, the other two hold no data and
// speak through their type alone. A static Create fills a local object and returns it by value,
// and the payload is then read through a const accessor. Reaching the top and failing to reach it
// are separate types, so a listener needs no flag to tell them apart.
class CharacterStairBagDroppedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "CharacterStairBagDroppedEvent";
    static CharacterStairBagDroppedEvent Create(int stepNumber) {
        CharacterStairBagDroppedEvent e;
        e.stepNumber = stepNumber;
        return e;
    }
    int StepNumber() const { return stepNumber; }
    std::string PayloadSummary() const override {
        std::string out;
        // Step 7 gives "StepNumber=7". An event built without Create keeps the field's default and
        // gives "StepNumber=0", the same text as a real step 0.
        out += "StepNumber="; out += std::to_string(stepNumber);
        return out;
    }

private:
    int stepNumber = 0;
};

class CharacterReachedLevelEndTopEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "CharacterReachedLevelEndTopEvent";
    static CharacterReachedLevelEndTopEvent Create() {
        CharacterReachedLevelEndTopEvent e;
        return e;
    }
};

class CharacterCannotReachLevelEndTopEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "CharacterCannotReachLevelEndTopEvent";
    static CharacterCannotReachLevelEndTopEvent Create() {
        CharacterCannotReachLevelEndTopEvent e;
        return e;
    }
};

} // namespace BrindleGames::GamePlay::Characters::Events
