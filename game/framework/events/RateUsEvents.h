// The request for the store review prompt; its class lives outside every namespace, as it always has.
#pragma once

#include "game/framework/EventManager.h"

#include <string_view>

class RequestRateUsEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "RequestRateUsEvent";
    static RequestRateUsEvent Create() { return {}; }
};
