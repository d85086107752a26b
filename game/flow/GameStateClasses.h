// The six state classes by the names the save data writes them under, and the history of states
// entered as it lives in the save: a name read back that is not in the table is dropped, not guessed.
#pragma once

#include "game/framework/ClassTable.h"
#include "game/framework/SavedField.h"

#include <typeindex>
#include <vector>

namespace BrindleGames::GameStates {

const ClassTable& GameStateClasses();

// The classes of the states entered, most recent at the back (the top of the stack).
struct GameStateHistory {
    std::vector<std::type_index> entries;

    bool Empty() const { return entries.empty(); }
    int Count() const { return static_cast<int>(entries.size()); }
    std::type_index Top() const { return entries.back(); }
    void Push(std::type_index type) { entries.push_back(type); }
    std::type_index Pop() {
        std::type_index top = entries.back();
        entries.pop_back();
        return top;
    }
    void Clear() { entries.clear(); }
};

} // namespace BrindleGames::GameStates

namespace BrindleGames::Save {

// Written bottom first as a list of full class names.
template <> struct SaveValueTraits<GameStates::GameStateHistory> {
    static Engine::Value ToValue(const GameStates::GameStateHistory& history);
    static bool FromValue(const Engine::Value& value, GameStates::GameStateHistory& out, std::string& error);
};

} // namespace BrindleGames::Save
