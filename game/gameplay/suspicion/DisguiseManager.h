// Hides the shopper behind a bag when the finger lifts (spending one carried bag) and brings her out
// again when it touches down.
#pragma once

#include "game/flow/GamePlayManager.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/InputEvents.h"
#include "game/framework/events/LevelCreationEvents.h"

#include "engine/core/Object.h"

namespace BrindleGames::GamePlay::Managers {

class DisguiseManager final : public GamePlayManager {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Initialize(const Levels::LevelData& data) override;
    void DeInitialize() override;

    bool IsDisguising() const { return isDisguising; }

    // With no bag in her hands she only stands idle: not hidden, state unchanged.
    void Disguise();
    void Undisguise();

    void OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e);
    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);
    void OnInputEnded(const Characters::Inputs::Events::InputEndedEvent& e);
    void OnInputStarted(const Characters::Inputs::Events::InputStartedEvent& e);

private:
    Engine::Ref<Characters::BaseCharacter> character;
    bool isGamePlaying = false;
    bool isDisguising = false;
};

} // namespace BrindleGames::GamePlay::Managers
