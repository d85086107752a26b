// What the track construction announces while it builds a level.
#pragma once

#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include <vector>
#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames::GamePlay::Characters {
// Hands the results of level building to the rest of the game: one event carries the character
// with its follower, the other the list of platforms. Both hold raw pointers that they do not own,
// and the pointed-to classes are only forward declared, since nothing here looks inside them.
// Create stores what it is given, and the accessors expose it read-only.
class BaseCharacter;
class BaseCharacterFollower;
}

namespace BrindleGames::GamePlay::DesignElements::Platforms {
class BasePlatform;
}

namespace BrindleGames::GamePlay::LevelCreation::Events {

class CharacterSpawnedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "CharacterSpawnedEvent";
    // Both pointers have null defaults and neither is checked, so a character without a follower
    // is a valid event and reads "Character=set CharacterFollower=none".
    static CharacterSpawnedEvent Create(::BrindleGames::GamePlay::Characters::BaseCharacter* character, ::BrindleGames::GamePlay::Characters::BaseCharacterFollower* characterFollower) {
        CharacterSpawnedEvent e;
        e.character = character;
        e.characterFollower = characterFollower;
        return e;
    }
    ::BrindleGames::GamePlay::Characters::BaseCharacter* Character() const { return character; }
    ::BrindleGames::GamePlay::Characters::BaseCharacterFollower* CharacterFollower() const { return characterFollower; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "Character="; out += character ? "set" : "none";
        out += " CharacterFollower="; out += characterFollower ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GamePlay::Characters::BaseCharacter* character = nullptr;
    ::BrindleGames::GamePlay::Characters::BaseCharacterFollower* characterFollower = nullptr;
};

class PlatformsSpawnedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "PlatformsSpawnedEvent";
    // The list is taken by value and then moved into the event. A caller that passes a temporary
    // or moves its vector avoids copying the list; one that passes a named vector keeps its own,
    // and later changes to it do not reach the event.
    static PlatformsSpawnedEvent Create(std::vector<::BrindleGames::GamePlay::DesignElements::Platforms::BasePlatform*> platforms) {
        PlatformsSpawnedEvent e;
        e.platforms = std::move(platforms);
        return e;
    }
    // The const applies to the list, not to the platforms, which a listener can still change
    // through the pointers.
    const std::vector<::BrindleGames::GamePlay::DesignElements::Platforms::BasePlatform*>& Platforms() const { return platforms; }
    std::string PayloadSummary() const override {
        std::string out;
        // Counts entries, null ones included: three platforms give "Platforms=3", an empty list
        // "Platforms=0".
        out += "Platforms="; out += std::to_string(platforms.size());
        return out;
    }

private:
    std::vector<::BrindleGames::GamePlay::DesignElements::Platforms::BasePlatform*> platforms;
};

} // namespace BrindleGames::GamePlay::LevelCreation::Events
