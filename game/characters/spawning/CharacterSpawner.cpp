/*
 * Takes the follower and the shopper from the object pool, initializes them and announces them
 * with one event, then returns them to the pool when the level goes. The shopper depends on the
 * follower, which is therefore spawned and initialized first. The stored pointers tell Desapwn
 * what there is to give back.
 */
#include "game/characters/spawning/CharacterSpawner.h"

#include "game/characters/guy/CharacterFollower.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/LevelCreationEvents.h"
#include "game/levels/LevelData.h"

#include "engine/pool/ObjectPool.h"

#include <stdexcept>

namespace BrindleGames::GamePlay::LevelCreation {

void CharacterSpawner::Spawn(const Levels::LevelData& data) {
    // Checked before front() is called, which is undefined on an empty container.
    if (data.PlatformData().empty()) {
        throw std::runtime_error("level '" + data.ID() + "' has no platform record");
    }
    SpawnCharacters(data.CharacterData(), data.PlatformData().front());
}

void CharacterSpawner::SpawnCharacters(const Serializables::CharacterData& characterData,
                                       const Serializables::PlatformData& firstPlatform) {
    // Both templates are checked before anything is spawned, so a missing one does not leave a
    // lone follower.
    if (!characterFollowerTemplate || !characterTemplate) {
        throw std::runtime_error("CharacterSpawner lacks its follower or character template");
    }
    auto& pool = Engine::ObjectPool::Of(GetEngine());
    auto* follower = pool.Spawn<Characters::BaseCharacterFollower>(*characterFollowerTemplate, &GetTransform(), false);
    if (!follower) {
        throw std::runtime_error("the follower template carries no follower");
    }
    // Stored at once, so that Desapwn can still return the follower if spawning the character
    // throws below.
    spawnedCharacterFollower = follower;
    auto* character = pool.Spawn<Characters::BaseCharacter>(*characterTemplate, &GetTransform(), false);
    if (!character) {
        throw std::runtime_error("the character template carries no character");
    }
    spawnedCharacter = character;
    follower->Initialize(character);
    character->Initialize(characterData, *follower, firstPlatform.Width());
    // Sent last, so that receivers get characters that are already initialized.
    EventSystem::EventManager::Send(Events::CharacterSpawnedEvent::Create(character, follower));
}

void CharacterSpawner::Desapwn() {
    auto& pool = Engine::ObjectPool::Of(GetEngine());
    if (auto* follower = spawnedCharacterFollower) {
        // Cleared before the teardown calls, so a second or nested Desapwn finds null and does not
        // return the same object twice.
        spawnedCharacterFollower = nullptr;
        follower->DeInitialize();
        pool.Despawn(follower->GetSceneObject());
    }
    if (auto* character = spawnedCharacter) {
        spawnedCharacter = nullptr;
        character->DeInitialize();
        pool.Despawn(character->GetSceneObject());
    }
}

} // namespace BrindleGames::GamePlay::LevelCreation
