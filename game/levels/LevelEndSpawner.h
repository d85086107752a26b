// Places the level end at the far end of the first platform, at (0, 0, length).
#pragma once

#include "game/levels/BaseLevelEnd.h"
#include "game/levels/LevelDataSpawnController.h"
#include "game/levels/LevelRecords.h"

#include "engine/core/Template.h"

#include <vector>

namespace BrindleGames::GamePlay::LevelCreation {

class LevelEndSpawner final : public Levels::LevelDataSpawnController {
public:
    const Engine::Template* levelEndTemplate = nullptr; // editor-set
    Engine::Vec3 offsetPerStep{0.f, 0.375f, 0.75f};     // editor-set
    // editor-set: how far before the level end's trigger a girl's trigger must start, so that the
    // guy meets every girl before he reaches the level end (read by the content check only).
    float girlTriggerClearance = 0.f;

    void Spawn(const Levels::LevelData& data) override;
    void Desapwn() override;

    void SpawnLevelEnd(const Serializables::PlatformData& firstPlatform);
    const std::vector<DesignElements::LevelEnds::BaseLevelEnd*>& SpawnedLevelEnds() const { return spawnedLevelEnds; }

private:
    std::vector<DesignElements::LevelEnds::BaseLevelEnd*> spawnedLevelEnds;
};

} // namespace BrindleGames::GamePlay::LevelCreation
