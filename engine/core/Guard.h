// The callback boundary: game code never takes the frame down with it.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Task.h"

#include <exception>
#include <string>

namespace Engine {

void LogCallbackException(const char* where, const char* what);

template <class F> bool Guard(const char* where, F&& f) noexcept {
    try {
        f();
        return true;
    } catch (const TaskAborted&) {
        return false;
    } catch (const std::exception& e) {
        LogCallbackException(where, e.what());
    } catch (...) {
        LogCallbackException(where, "unknown exception");
    }
    return false;
}

} // namespace Engine
