// Boot-time requests: how far the boot loading bar may creep.
#pragma once

#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames {

// Carries one whole number, fixed once Create returns.
class SetGameOpenLoadingPercentageEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "SetGameOpenLoadingPercentageEvent";
    static SetGameOpenLoadingPercentageEvent Create(int percenatge) {
        SetGameOpenLoadingPercentageEvent e;
        // Stored as given, without clamping, so a negative value or one above 100 reaches the
        // handlers unchanged.
        e.percenatge = percenatge;
        return e;
    }
    int Percentage() const { return percenatge; }
    std::string PayloadSummary() const override {
        std::string out;
        // The conversion is needed because += with an int appends one character: 70 would add "F"
        // instead of "70".
        out += "Percentage="; out += std::to_string(percenatge);
        return out;
    }

private:
    int percenatge = 0;
};

} // namespace BrindleGames
