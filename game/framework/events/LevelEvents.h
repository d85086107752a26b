// Level loads and unloads, as the level system reports them.
#pragma once

#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames::Levels {
// Reports a loaded level with two pointers, and an unloaded one with no data at all. ILevel is
// only forward declared, as the event stores the pointer without using it. Neither pointer is
// owned.
class ILevel;
}

namespace BrindleGames::Levels {

class LevelLoadedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "LevelLoadedEvent";
    // The reference is an untyped address: a listener can compare it, but must know the real type
    // before casting it.
    static LevelLoadedEvent Create(::BrindleGames::Levels::ILevel* levelData, const void* reference) {
        LevelLoadedEvent e;
        e.levelData = levelData;
        e.reference = reference;
        return e;
    }
    ::BrindleGames::Levels::ILevel* LevelData() const { return levelData; }
    const void* Reference() const { return reference; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "LevelData="; out += levelData ? "set" : "none";
        out += " Reference="; out += reference ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::Levels::ILevel* levelData = nullptr;
    const void* reference = nullptr;
};

// Does not name the level that went away. A listener that needs it must have kept it from
// LevelLoadedEvent.
class LevelUnloadedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "LevelUnloadedEvent";
    static LevelUnloadedEvent Create() {
        LevelUnloadedEvent e;
        return e;
    }
};

} // namespace BrindleGames::Levels
