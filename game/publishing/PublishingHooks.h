// What the publishing bridge needs from its host and from parts of the game it does not link
// against, filled in once when the game is installed (the app, the headless runner, tests).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace BrindleGames::Publishing {

struct PublishingHooks {
    // No platform of this game runs inside an authoring tool; the headless runner plays one when it
    // is started with --editor-mode, so that the editor answers to the advert requests can be tested.
    bool runningInEditor = false;
    // The application's data folder, where the publisher's analytics are kept. Empty: no reports.
    std::filesystem::path dataFolder;
    // The level system's HighestLevelNumber (the player-facing level number).
    std::function<int()> highestLevelNumber;
    // Shows a message on the toast window (show the window at once, then ShowPanel(message)).
    std::function<void(const std::string& message)> showToast;

    // The one set of hooks of the process.
    static PublishingHooks& Current();
    // Back to nothing set, for a new engine in the same process.
    static void Reset();
};

// The player-facing level number through the hook; 0, with an error logged, when nothing is hooked.
int HighestLevelNumberFromHooks();

} // namespace BrindleGames::Publishing
