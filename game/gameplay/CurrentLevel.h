// The level being played, as the level system holds it; the stack, the stairs and the spawners read
// their records from it.
#pragma once

namespace BrindleGames::Levels {
class LevelData;
}

namespace BrindleGames::GamePlay {

// None when no level is current or the current one is not a normal level.
const Levels::LevelData* CurrentLevelData();

} // namespace BrindleGames::GamePlay
