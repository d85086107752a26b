// Puts the follower, and with it the shopper, at the level's start fraction on the first platform
// once the level is spawned.
#pragma once

#include "game/flow/GamePlayManager.h"
#include "game/framework/events/LevelCreationEvents.h"

namespace BrindleGames::GamePlay::Managers {

class CharacterFollowerReplacementManager final : public GamePlayManager {
public:
    void OnEnable() override;
    void OnDisable() override;

    void Initialize(const Levels::LevelData& data) override;
    void DeInitialize() override {}

    void OnPlatformsSpawned(const LevelCreation::Events::PlatformsSpawnedEvent& e);
    void OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e);

private:
    Characters::BaseCharacterFollower* characterFollower = nullptr;
    Characters::BaseCharacter* character = nullptr;
    DesignElements::Platforms::BasePlatform* platform = nullptr;
};

} // namespace BrindleGames::GamePlay::Managers
