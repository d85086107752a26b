// Decides how a level ends: a catch or a girl still with the guy at the level end fails it; otherwise
// the guy goes up to the top platform, she climbs, and the end of the climb wins it.
#pragma once

#include "game/flow/GamePlayManager.h"
#include "game/framework/events/CharacterEvents.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/LevelCreationEvents.h"
#include "game/framework/events/ManagerEvents.h"

#include "engine/core/Object.h"

namespace BrindleGames::GamePlay::Characters {
class BaseGuy;
}
namespace BrindleGames::GamePlay::DesignElements::LevelEnds {
class LevelEnd;
}

namespace BrindleGames::GamePlay::Managers {

class LevelEndManager final : public GamePlayManager {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Initialize(const Levels::LevelData& data) override;
    void DeInitialize() override;

    bool IsGamePlaying() const { return isGamePlaying; }
    // True when a girl holds (or runs to) one of the guy's slots.
    bool CheckForGameFail() const;

    void OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e);
    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);
    void OnSuspectFinishedSuccessfully(const Events::SuspectFinishedSuccessfullyEvent& e);
    void OnLevelEndTriggered(const DesignElements::Events::LevelEndTriggeredEvent& e);
    void OnGuyAtTopPlatform(const DesignElements::Events::GuyAtTopPlatformEvent& e);
    void OnCharacterAtTopPlatform(const DesignElements::Events::CharacterAtTopPlatformEvent& e) { (void)e; }
    void OnCharacterReachedLevelEndTop(const Characters::Events::CharacterReachedLevelEndTopEvent& e);
    void OnCharacterCannotReachLevelEndTop(const Characters::Events::CharacterCannotReachLevelEndTopEvent& e);

private:
    Characters::BaseGuy* Guy();
    DesignElements::LevelEnds::LevelEnd& LevelEnd();
    Engine::Transform& TopPlatformTransform();
    void WinGame();
    void FailGame();

    bool isGamePlaying = false;
    Engine::Ref<Characters::BaseCharacterFollower> characterFollower;
    Engine::Ref<Characters::BaseCharacter> character;
    Engine::Ref<Characters::BaseGuy> _guy;
    Engine::Ref<Engine::Component> _topPlatform;
    Engine::Ref<DesignElements::LevelEnds::LevelEnd> _levelEnd;
};

} // namespace BrindleGames::GamePlay::Managers
