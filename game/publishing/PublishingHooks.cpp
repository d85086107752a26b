/*
 * Keeps the process-wide hooks in a static built on first use, and reads the level number through
 * them.
 */
#include "game/publishing/PublishingHooks.h"

#include "engine/core/Log.h"

namespace BrindleGames::Publishing {

PublishingHooks& PublishingHooks::Current() {
    static PublishingHooks hooks;
    return hooks;
}

// Assigns over the same object, so references from Current stay valid.
void PublishingHooks::Reset() { Current() = PublishingHooks{}; }

int HighestLevelNumberFromHooks() {
    const auto& source = PublishingHooks::Current().highestLevelNumber;
    if (!source) {
        Engine::Debug::LogError("Publishing: no level system is hooked up; the level number reads 0.");
        return 0;
    }
    return source();
}

} // namespace BrindleGames::Publishing
