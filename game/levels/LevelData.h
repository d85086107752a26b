// A normal level: the full description of a track, built from the level records.
#pragma once

#include "game/flow/Level.h"
#include "game/levels/LevelRecords.h"

#include <vector>

namespace BrindleGames::Levels {

class LevelData final : public BaseLevel {
public:

    const GamePlay::LevelCreation::Serializables::SuspectData& SuspectData() const { return suspectData; }
    const GamePlay::LevelCreation::Serializables::CharacterData& CharacterData() const { return characterData; }
    const std::vector<GamePlay::LevelCreation::Serializables::PlatformData>& PlatformData() const { return platformData; }
    const GamePlay::LevelCreation::Serializables::LevelEndData& LevelEndData() const { return levelEndData; }

    // Editor-set; public only for the content binding, read through the properties above.
    GamePlay::LevelCreation::Serializables::SuspectData suspectData;
    GamePlay::LevelCreation::Serializables::CharacterData characterData;
    std::vector<GamePlay::LevelCreation::Serializables::PlatformData> platformData;
    GamePlay::LevelCreation::Serializables::LevelEndData levelEndData;
};

} // namespace BrindleGames::Levels
