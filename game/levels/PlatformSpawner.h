// Builds one platform per platform record, all at the spawner's own spot, and announces them.
#pragma once

#include "game/levels/LevelDataSpawnController.h"
#include "game/levels/Platform.h"

#include "engine/core/Template.h"

#include <vector>

namespace BrindleGames::GamePlay::LevelCreation {

class PlatformSpawner final : public Levels::LevelDataSpawnController {
public:
    const Engine::Template* platformTemplate = nullptr; // editor-set

    void Spawn(const Levels::LevelData& data) override;
    void Desapwn() override;

    // The records in order; Spawn hands the level's records here.
    void SpawnPlatforms(const std::vector<Serializables::PlatformData>& records);
    const std::vector<DesignElements::Platforms::BasePlatform*>& SpawnedPlatforms() const { return spawnedPlatforms; }

private:
    std::vector<DesignElements::Platforms::BasePlatform*> spawnedPlatforms;
};

} // namespace BrindleGames::GamePlay::LevelCreation
