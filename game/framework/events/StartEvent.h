// The bus's own sample event; no gameplay part raises it.
#pragma once

#include "game/framework/EventManager.h"

#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames::EventSystem {

// Carries one text message: Create moves the string into a new event, and there is no setter to
// change it later. PayloadSummary puts the message after a label, so "hi" gives
// "StartEventMessage=hi".
class StartEvent : public CustomEvent {
public:
    static constexpr std::string_view EventName = "StartEvent";
    static StartEvent Create(std::string startEventMessage) {
        StartEvent e;
        e.startEventMessage = std::move(startEventMessage);
        return e;
    }
    const std::string& StartEventMessage() const { return startEventMessage; }
    std::string PayloadSummary() const override { return "StartEventMessage=" + startEventMessage; }

private:
    std::string startEventMessage;
};

} // namespace BrindleGames::EventSystem
