// Hooks the framework's authored data (the settings asset, the save system's periodic-save switch)
// into the content registry, so that editor-set values come from content/ and not from code.
#pragma once

#include "game/framework/AppSettings.h"

#include <string>
#include <string_view>

namespace BrindleGames {

// What the content registry needs to bind the framework's editor-set fields: each field by name,
// with its kind and initial value. The registry calls Apply with each authored value it reads.
struct FrameworkFieldInfo {
    std::string_view owner;  // "AppSettings", "SaveSystem"
    std::string_view name;   // the field name as authored
    std::string_view kind;   // "enum", "bool"
    std::string_view initial;
};

// Every editor-set field of the framework, in declaration order.
const FrameworkFieldInfo* FrameworkFields(int& count);

// Sets one field of the settings asset from its authored text ("High", "Binary", "Warning");
// false with error when the field or the value is unknown.
bool ApplyAppSettingsField(AppSettings& settings, std::string_view field, std::string_view value,
                           std::string& error);

// To be wired to the content registry (engine/content) once it exists; registers nothing yet.
template <class Registry> void RegisterFrameworkContent(Registry& registry) { (void)registry; }

} // namespace BrindleGames
