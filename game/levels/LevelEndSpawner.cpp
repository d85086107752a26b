/*
 * Puts the level end at the far end of the track's first platform when a level loads and gives it
 * back to the object pool on unload. Spawn reads the first platform record alone, and
 * SpawnLevelEnd turns its length into the start point of the climb. What was started is kept in
 * spawnedLevelEnds, from which Desapwn works.
 */
#include "game/levels/LevelEndSpawner.h"

#include "game/levels/LevelData.h"

#include "engine/pool/ObjectPool.h"

#include <stdexcept>

namespace BrindleGames::GamePlay::LevelCreation {

void LevelEndSpawner::Spawn(const Levels::LevelData& data) {
    // Calling front() on an empty vector is undefined, so the emptiness test has to come first.
    if (data.PlatformData().empty()) {
        throw std::runtime_error("level '" + data.ID() + "' has no platform record");
    }
    SpawnLevelEnd(data.PlatformData().front());
}

void LevelEndSpawner::SpawnLevelEnd(const Serializables::PlatformData& firstPlatform) {
    if (!levelEndTemplate) {
        throw std::runtime_error("LevelEndSpawner has no level end template");
    }
    auto& pool = Engine::ObjectPool::Of(GetEngine());
    Engine::SceneObject& instance = pool.Spawn(*levelEndTemplate, &GetTransform(), false);
    auto* levelEnd = instance.GetComponent<DesignElements::LevelEnds::BaseLevelEnd>();
    // The instance is not in spawnedLevelEnds yet, so Desapwn would not find it; it goes back to
    // the pool before the throw.
    if (!levelEnd) {
        pool.Despawn(instance);
        throw std::runtime_error("the level end template carries no level end");
    }
    // A first platform 20 units long gives the start point (0, 0, 20).
    levelEnd->Initialize(
        DesignElements::Base::LevelEndInitializer::Create(Engine::Axis::Forward * firstPlatform.Length(), offsetPerStep));
    spawnedLevelEnds.push_back(levelEnd);
}

void LevelEndSpawner::Desapwn() {
    std::vector<DesignElements::LevelEnds::BaseLevelEnd*> levelEnds;
    // Swapping empties the member before the loop, so a repeated call finds nothing to despawn
    // twice.
    levelEnds.swap(spawnedLevelEnds);
    for (auto* levelEnd : levelEnds) {
        levelEnd->DeInitialize();
        Engine::ObjectPool::Of(GetEngine()).Despawn(levelEnd->GetSceneObject());
    }
}

} // namespace BrindleGames::GamePlay::LevelCreation
