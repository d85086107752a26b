// Spawns the follower with the guy and the shopper for each level, and tells the managers about them.
#pragma once

#include "game/levels/LevelDataSpawnController.h"
#include "game/levels/LevelRecords.h"

#include "engine/core/Template.h"

namespace BrindleGames::GamePlay::Characters {
class BaseCharacter;
class BaseCharacterFollower;
} // namespace BrindleGames::GamePlay::Characters

namespace BrindleGames::GamePlay::LevelCreation {

class CharacterSpawner final : public Levels::LevelDataSpawnController {
public:
    const Engine::Template* characterFollowerTemplate = nullptr; // editor-set
    const Engine::Template* characterTemplate = nullptr;         // editor-set

    void Spawn(const Levels::LevelData& data) override;
    void Desapwn() override;

    // Follower first, then the shopper at the follower's pose bounded by the first platform's width.
    void SpawnCharacters(const Serializables::CharacterData& characterData, const Serializables::PlatformData& firstPlatform);

    Characters::BaseCharacter* SpawnedCharacter() const { return spawnedCharacter; }
    Characters::BaseCharacterFollower* SpawnedCharacterFollower() const { return spawnedCharacterFollower; }

private:
    Characters::BaseCharacter* spawnedCharacter = nullptr;
    Characters::BaseCharacterFollower* spawnedCharacterFollower = nullptr;
};

} // namespace BrindleGames::GamePlay::LevelCreation
