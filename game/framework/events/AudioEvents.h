// Sound and music switched on or off.
#pragma once

#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames::AudioSystems::Sounds {

// Carries the sound state as a plain bool copied into the event, so a handler reads the value
// given to Create even if the setting changes afterwards.
class SoundStatusChangedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "SoundStatusChangedEvent";
    static SoundStatusChangedEvent Create(bool soundState) {
        SoundStatusChangedEvent e;
        e.soundState = soundState;
        return e;
    }
    bool SoundStatus() const { return soundState; }
    std::string PayloadSummary() const override {
        std::string out;
        // The bool is spelled out because += would convert it to a character with code 0 or 1. A
        // true state gives "SoundStatus=true".
        out += "SoundStatus="; out += soundState ? "true" : "false";
        return out;
    }

private:
    bool soundState = false;
};

// The music counterpart, kept as a separate type so that either state can be announced without the
// other.
class MusicStatusChangedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "MusicStatusChangedEvent";
    static MusicStatusChangedEvent Create(bool musicStatus) {
        MusicStatusChangedEvent e;
        e.musicStatus = musicStatus;
        return e;
    }
    bool MusicStatus() const { return musicStatus; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "MusicStatus="; out += musicStatus ? "true" : "false";
        return out;
    }

private:
    // Holds false only until Create overwrites it; there is no setter.
    bool musicStatus = false;
};

} // namespace BrindleGames::AudioSystems::Sounds
