/*
 * Turns a level's platform records into pooled platforms, one each and in record order, and
 * announces them together. Desapwn clears and returns those held in spawnedPlatforms, so a
 * platform has to be in that list to be torn down.
 */
#include "game/levels/PlatformSpawner.h"

#include "game/framework/EventManager.h"
#include "game/framework/events/LevelCreationEvents.h"
#include "game/levels/LevelData.h"

#include "engine/pool/ObjectPool.h"

#include <stdexcept>

namespace BrindleGames::GamePlay::LevelCreation {

void PlatformSpawner::Spawn(const Levels::LevelData& data) { SpawnPlatforms(data.PlatformData()); }

void PlatformSpawner::SpawnPlatforms(const std::vector<Serializables::PlatformData>& records) {
    if (!platformTemplate) {
        throw std::runtime_error("PlatformSpawner has no platform template");
    }
    auto& pool = Engine::ObjectPool::Of(GetEngine());
    for (const auto& record : records) {
        Engine::SceneObject& instance = pool.Spawn(*platformTemplate, &GetTransform(), false);
        auto* platform = instance.GetComponent<DesignElements::Platforms::BasePlatform>();
        // An instance without a platform cannot be listed for Desapwn, so it is returned to the
        // pool before the throw.
        if (!platform) {
            pool.Despawn(instance);
            throw std::runtime_error("the platform template carries no platform");
        }
        platform->Initialize(record);
        spawnedPlatforms.push_back(platform);
    }
    // Sent once, after the loop, so that receivers get the full list of initialized platforms.
    // With no records it still goes out, with an empty list.
    EventSystem::EventManager::Send(Events::PlatformsSpawnedEvent::Create(spawnedPlatforms));
}

void PlatformSpawner::Desapwn() {
    std::vector<DesignElements::Platforms::BasePlatform*> platforms;
    // The member is emptied before the teardown starts, so calling Desapwn again does nothing.
    platforms.swap(spawnedPlatforms);
    for (auto* platform : platforms) {
        // Clears the platform's elements before its object goes back to the pool.
        platform->DeInitialize();
        Engine::ObjectPool::Of(GetEngine()).Despawn(platform->GetSceneObject());
    }
}

} // namespace BrindleGames::GamePlay::LevelCreation
