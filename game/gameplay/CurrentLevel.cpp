/*
 * Asks the level system for its current level on each call and gives null when the system, the
 * level or the expected type is missing.
 */
#include "game/gameplay/CurrentLevel.h"

#include "game/flow/LevelSystem.h"
#include "game/framework/Brindle.h"
#include "game/levels/LevelData.h"

namespace BrindleGames::GamePlay {

const Levels::LevelData* CurrentLevelData() {
    auto* levelSystem = Brindle::GetSystem<Levels::LevelSystem>();
    if (!levelSystem) {
        return nullptr;
    }
    return dynamic_cast<const Levels::LevelData*>(levelSystem->CurrentLevel());
}

} // namespace BrindleGames::GamePlay
