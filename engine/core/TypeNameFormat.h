// Class names as people read them ("BrindleGames::Save::SaveSystem") from the compiler's mangled
// type names. The general demangler is large on the web, where it would be linked for these names
// alone, so the web reads the plain forms the game's types take here: namespaces and nested
// classes, anonymous namespaces, templates over types, ints and bools. Native builds use the
// compiler's demangler, which costs nothing there.
#pragma once

#include <optional>
#include <string>
#include <typeinfo>

namespace Engine {

// The readable form of an Itanium-mangled type name, written as the LLVM demangler writes it;
// nothing when the name uses a form outside those above.
std::optional<std::string> FormatMangledTypeName(const char* mangled);

// The readable name of type: the compiler's demangler on native builds, FormatMangledTypeName on
// the web; the mangled name itself when neither can read it.
std::string ReadableTypeName(const std::type_info& type);

} // namespace Engine
