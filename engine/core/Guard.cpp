/*
 * Joins an exception's place and text into one logged message.
 */
#include "engine/core/Guard.h"

namespace Engine {

void LogCallbackException(const char* where, const char* what) {
    std::string message = "Exception in ";
    // Neither where nor what may be null.
    message += where;
    message += ": ";
    message += what;
    Debug::LogException(message);
}

} // namespace Engine
