/*
 * Collects the first platform and the two characters from spawn events, then uses them to set the
 * level's start pose. Both events must have arrived before Initialize runs, because it throws when
 * a pointer is still null. The path comes from the platform's model and the start fraction from
 * the level data.
 */
#include "game/characters/spawning/CharacterFollowerReplacementManager.h"

#include "game/characters/guy/CharacterFollower.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/framework/EventManager.h"
#include "game/levels/LevelData.h"
#include "game/levels/Platform.h"

#include <stdexcept>

namespace BrindleGames::GamePlay::Managers {

using EventSystem::EventManager;

void CharacterFollowerReplacementManager::OnEnable() {
    EventManager::RegisterHandler<&CharacterFollowerReplacementManager::OnPlatformsSpawned>(this);
    EventManager::RegisterHandler<&CharacterFollowerReplacementManager::OnCharacterSpawned>(this);
}

void CharacterFollowerReplacementManager::OnDisable() {
    EventManager::UnregisterHandler<&CharacterFollowerReplacementManager::OnPlatformsSpawned>(this);
    EventManager::UnregisterHandler<&CharacterFollowerReplacementManager::OnCharacterSpawned>(this);
}

void CharacterFollowerReplacementManager::OnPlatformsSpawned(const LevelCreation::Events::PlatformsSpawnedEvent& e) {
    // An empty list is stored as null, so Initialize rejects it instead of working with an earlier
    // level's platform.
    platform = e.Platforms().empty() ? nullptr : e.Platforms().front();
}

void CharacterFollowerReplacementManager::OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e) {
    characterFollower = e.CharacterFollower();
    character = e.Character();
}

void CharacterFollowerReplacementManager::Initialize(const Levels::LevelData& data) {
    if (!platform || !characterFollower || !character) {
        throw std::runtime_error("CharacterFollowerReplacementManager has no platform or characters for this level");
    }
    auto* render = platform->RenderController();
    // Each link of the chain may be null, and a missing render controller ends in the same error
    // as a missing path.
    auto* model = render ? render->ModelParentTransformController() : nullptr;
    if (!model || !model->SplinePath() || !characterFollower->MovementController()) {
        throw std::runtime_error("the first platform has no path for the follower");
    }
    characterFollower->MovementController()->SetPercent(*model->SplinePath(), data.CharacterData().Percent());
    // Has to follow SetPercent, since the shopper copies the follower's current pose; in the other
    // order she would stay where the follower stood before.
    character->MovementController()->SetInitialPosition();
}

} // namespace BrindleGames::GamePlay::Managers
