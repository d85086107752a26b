// Announcements of the game-state machine: one event per state entered, and the end of play.
#pragma once

#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames::GameStates {
// Pairs six game states with an event each, and adds a seventh event without a payload for the end
// of play. Each of the six carries a pointer to its own state class, set once in Create and read
// through an accessor, so a listener receives the state already typed and needs no cast. The state
// classes are only forward declared, because the pointers are stored and tested but never followed
// here. The events do not own the states.
class GameInitialState;
class GameReadyState;
class GamePlayingState;
class GamePausedState;
class GameWonState;
class GameFailedState;
}

namespace BrindleGames::GameStates {

class GameInitialEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "GameInitialEvent";
    // The full qualification is needed: the accessor below has the same name as the state class,
    // so inside this event the bare name would find the function. Shortening the type breaks the
    // build. GameReadyEvent and GamePlayingEvent follow the same pattern.
    static GameInitialEvent Create(::BrindleGames::GameStates::GameInitialState* gameInitialState) {
        GameInitialEvent e;
        e.gameInitialState = gameInitialState;
        return e;
    }
    ::BrindleGames::GameStates::GameInitialState* GameInitialState() const { return gameInitialState; }
    std::string PayloadSummary() const override {
        std::string out;
        // A null state is legal and reads "GameInitialState=none"; nothing in the summary follows
        // the pointer.
        out += "GameInitialState="; out += gameInitialState ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GameStates::GameInitialState* gameInitialState = nullptr;
};

// Takes only a GameReadyState, so passing another state class is a compile error unless it derives
// from GameReadyState.
class GameReadyEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "GameReadyEvent";
    static GameReadyEvent Create(::BrindleGames::GameStates::GameReadyState* gameReadyState) {
        GameReadyEvent e;
        e.gameReadyState = gameReadyState;
        return e;
    }
    ::BrindleGames::GameStates::GameReadyState* GameReadyState() const { return gameReadyState; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "GameReadyState="; out += gameReadyState ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GameStates::GameReadyState* gameReadyState = nullptr;
};

// Announces the playing state and carries it. The end of play has its own type,
// GamePlayingEndEvent, so code that starts something here and must stop it later needs both
// events.
class GamePlayingEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "GamePlayingEvent";
    static GamePlayingEvent Create(::BrindleGames::GameStates::GamePlayingState* gamePlayingState) {
        GamePlayingEvent e;
        e.gamePlayingState = gamePlayingState;
        return e;
    }
    ::BrindleGames::GameStates::GamePlayingState* GamePlayingState() const { return gamePlayingState; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "GamePlayingState="; out += gamePlayingState ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GameStates::GamePlayingState* gamePlayingState = nullptr;
};

// Unlike GamePlayingEvent it has no state pointer. A listener that needs the playing state at this
// point must have kept it from earlier or get it elsewhere, and the event does not say whether
// play ended in a win or a loss.
class GamePlayingEndEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "GamePlayingEndEvent";
    static GamePlayingEndEvent Create() {
        GamePlayingEndEvent e;
        return e;
    }
};

// From here on the accessor is called GameState() in the pause, win and fail events, but its
// return type differs in each, so the three are not interchangeable in code that stores the
// result.
class GamePausedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "GamePausedEvent";
    static GamePausedEvent Create(::BrindleGames::GameStates::GamePausedState* gameState) {
        GamePausedEvent e;
        e.gameState = gameState;
        return e;
    }
    ::BrindleGames::GameStates::GamePausedState* GameState() const { return gameState; }
    std::string PayloadSummary() const override {
        std::string out;
        // The label is the same for pause, win and fail: all three read "GameState=set". Only the
        // event's name tells them apart in a trace.
        out += "GameState="; out += gameState ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GameStates::GamePausedState* gameState = nullptr;
};

// Winning and failing are separate types rather than one event with a result flag, so a listener
// for the end of a level has to handle both.
class GameWonEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "GameWonEvent";
    static GameWonEvent Create(::BrindleGames::GameStates::GameWonState* gameState) {
        GameWonEvent e;
        e.gameState = gameState;
        return e;
    }
    ::BrindleGames::GameStates::GameWonState* GameState() const { return gameState; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "GameState="; out += gameState ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GameStates::GameWonState* gameState = nullptr;
};

// Carries the fail state but no cause. Anything about why the level was lost has to come from the
// state object or from other events.
class GameFailedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "GameFailedEvent";
    static GameFailedEvent Create(::BrindleGames::GameStates::GameFailedState* gameState) {
        GameFailedEvent e;
        e.gameState = gameState;
        return e;
    }
    ::BrindleGames::GameStates::GameFailedState* GameState() const { return gameState; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "GameState="; out += gameState ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GameStates::GameFailedState* gameState = nullptr;
};

} // namespace BrindleGames::GameStates
