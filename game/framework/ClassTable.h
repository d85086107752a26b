// The classes whose names may be written to a file (the game-state history) and read back: a name
// read from outside data is resolved only through this table, never by the program's own symbols.
#pragma once

#include "game/framework/TypeName.h"

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace BrindleGames {

class ClassTable {
public:
    struct Entry {
        std::string name;
        std::type_index type;
    };

    template <class T> void Register() { Register(FullTypeNameOf<T>(), typeid(T)); }
    void Register(std::string name, std::type_index type);

    // The class of a stored name; false with error naming it when it is not a known class.
    bool Resolve(std::string_view name, std::type_index& out, std::string& error) const;
    // The stored name of a known class; empty when the class was never registered.
    std::string_view NameOf(std::type_index type) const;
    const std::vector<Entry>& Entries() const { return entries; }

private:
    std::vector<Entry> entries;
};

} // namespace BrindleGames
