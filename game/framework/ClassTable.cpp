/*
 * Keeps names and classes as a flat list searched from the front in both directions; a name has
 * one entry, while a class registered under two names answers with the earlier one.
 */
#include "game/framework/ClassTable.h"

namespace BrindleGames {

void ClassTable::Register(std::string name, std::type_index type) {
    for (auto& e : entries) {
        if (e.name == name) {
            // Registering a name again repoints its entry in place.
            e.type = type;
            return;
        }
    }
    entries.push_back({std::move(name), type});
}

bool ClassTable::Resolve(std::string_view name, std::type_index& out, std::string& error) const {
    for (const auto& e : entries) {
        if (e.name == name) {
            out = e.type;
            return true;
        }
    }
    error = "unknown class '" + std::string(name) + "'";
    return false;
}

std::string_view ClassTable::NameOf(std::type_index type) const {
    for (const auto& e : entries) {
        if (e.type == type) {
            return e.name;
        }
    }
    return {};
}

} // namespace BrindleGames
