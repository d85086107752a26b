// The game-flow operations that screens and tutorials trigger (level loads, the start of play),
// gathered in one clearly named table so that the interface builds and is tested apart from the
// flow; the game fills it at start-up with the level and game-state systems.
#pragma once

#include <functional>

namespace BrindleGames::Windows {

struct FlowLink {
    std::function<void()> configureAndLoadLevel;
    std::function<void()> setLevel;
    std::function<void()> setLevelContoller;
    std::function<void()> loadLevel;
    std::function<int()> highestLevelNumber;
    std::function<void()> startGame;
    std::function<bool()> isGamePlaying;

    // The one table of the process.
    static FlowLink& Current();

    // Each runs the linked operation inside the engine's guard; an unlinked one logs an error.
    static void ConfigureAndLoadLevel();
    // SetLevel, SetLevelContoller and LoadLevel one after the other.
    static void SetAndLoadLevel();
    static int HighestLevelNumber();
    static void StartGame();
    // False when unlinked: nothing to pause then.
    static bool IsGamePlaying();
};

} // namespace BrindleGames::Windows
