// Vibration switched on or off.
#pragma once

#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames::Vibration {

// Carries one on/off value, set through Create and read back through VibrationStatus. The field
// starts as false, so an event made without Create reports off. PayloadSummary writes the value as
// a word, so true gives "VibrationStatus=true" and not the digit 1.
class VibrationChangeEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "VibrationChangeEvent";
    static VibrationChangeEvent Create(bool vibrationStatus) {
        VibrationChangeEvent e;
        e.vibrationStatus = vibrationStatus;
        return e;
    }
    bool VibrationStatus() const { return vibrationStatus; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "VibrationStatus="; out += vibrationStatus ? "true" : "false";
        return out;
    }

private:
    bool vibrationStatus = false;
};

} // namespace BrindleGames::Vibration
