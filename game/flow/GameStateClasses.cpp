/*
 * Ties the state classes to their save names and converts the history of entered states to and
 * from a list of those names. Both conversions use the same table, which is built on first use and
 * then shared. Order is kept both ways, so the last name in the list becomes the top of the stack.
 */
#include "game/flow/GameStateClasses.h"

#include "engine/core/Log.h"
#include "game/flow/GameStates.h"

namespace BrindleGames::GameStates {

const ClassTable& GameStateClasses() {
    static const ClassTable table = [] {
        ClassTable t;
        t.Register<GameInitialState>();
        t.Register<GameReadyState>();
        t.Register<GamePlayingState>();
        t.Register<GamePausedState>();
        t.Register<GameWonState>();
        t.Register<GameFailedState>();
        return t;
    }();
    return table;
}

} // namespace BrindleGames::GameStates

namespace BrindleGames::Save {

Engine::Value SaveValueTraits<GameStates::GameStateHistory>::ToValue(const GameStates::GameStateHistory& history) {
    Engine::List names;
    for (std::type_index type : history.entries) {
        names.emplace_back(std::string(GameStates::GameStateClasses().NameOf(type)));
    }
    return Engine::Value(std::move(names));
}

bool SaveValueTraits<GameStates::GameStateHistory>::FromValue(const Engine::Value& value,
                                                              GameStates::GameStateHistory& out,
                                                              std::string& error) {
    const Engine::List* names = value.IfList();
    // Tested before the history is cleared, so a value of the wrong kind leaves the caller's
    // history as it was.
    if (!names) {
        error = "expected list";
        return false;
    }
    out.Clear();
    for (const Engine::Value& name : *names) {
        // type_index has no default constructor; void only fills the slot until Resolve succeeds.
        std::type_index type = typeid(void);
        std::string problem;
        if (!name.IsString()) {
            Engine::Debug::LogWarning("Game state history entry is not a class name; dropped.");
        } else if (!GameStates::GameStateClasses().Resolve(name.AsString(), type, problem)) {
            // One stale entry (a renamed state, a hand-edited save) must not cost the whole history.
            Engine::Debug::LogWarning("Game state history: " + problem + " dropped.");
        } else {
            out.Push(type);
        }
    }
    // Dropped entries are no failure: three names with one unknown give two entries, in their old
    // order.
    return true;
}

} // namespace BrindleGames::Save
