// Short, stable texts for event payloads in the trace: numbers without noise, objects as set/none
// (addresses would make two runs with the same seed differ).
#pragma once

#include <cstdio>
#include <string>

namespace BrindleGames::EventSystem::detail {

inline std::string FormatNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

} // namespace BrindleGames::EventSystem::detail
