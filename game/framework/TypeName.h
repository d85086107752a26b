// Readable class names for run-time class identities: "BrindleGames.Save.SaveSystem", the dotted form
// that object names, messages and the state history use.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace BrindleGames {

// The demangled name of the class, with "::" written as ".".
std::string FullTypeName(const std::type_info& type);

template <class T> const std::string& FullTypeNameOf() {
    static const std::string name = FullTypeName(typeid(T));
    return name;
}

} // namespace BrindleGames
