/*
 * Passes calls from the interface to whatever operations the game has put in the shared table, and
 * copes with entries that were not filled in.
 */
#include "game/ui/FlowLink.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"

#include <string>

namespace BrindleGames::Windows {

namespace {
// The name serves both the error for an unlinked operation and the guard's label.
void Run(const std::function<void()>& operation, const char* name) {
    if (!operation) {
        Engine::Debug::LogError(std::string("The interface is not linked to the game flow: ") + name);
        return;
    }
    Engine::Guard(name, operation);
}
} // namespace

FlowLink& FlowLink::Current() {
    static FlowLink link;
    return link;
}

void FlowLink::ConfigureAndLoadLevel() {
    Run(Current().configureAndLoadLevel, "ConfigureAndLoadLevel");
}

// The order matters, as the level is set before it is loaded. Run returns nothing, so an unlinked
// step is logged and the following ones still go ahead.
void FlowLink::SetAndLoadLevel() {
    Run(Current().setLevel, "SetLevel");
    Run(Current().setLevelContoller, "SetLevelContoller");
    Run(Current().loadLevel, "LoadLevel");
}

int FlowLink::HighestLevelNumber() {
    // The fallback: the result stays 1 unless the linked operation returns a number.
    int number = 1;
    if (!Current().highestLevelNumber) {
        Engine::Debug::LogError("The interface is not linked to the game flow: HighestLevelNumber");
        return number;
    }
    Engine::Guard("HighestLevelNumber", [&] { number = Current().highestLevelNumber(); });
    return number;
}

void FlowLink::StartGame() {
    Run(Current().startGame, "StartGame");
}

bool FlowLink::IsGamePlaying() {
    // Stays false unless the linked operation says otherwise. Unlike the other calls, an unlinked
    // one logs nothing.
    bool playing = false;
    if (Current().isGamePlaying) {
        Engine::Guard("IsGamePlaying", [&] { playing = Current().isGamePlaying(); });
    }
    return playing;
}

} // namespace BrindleGames::Windows
