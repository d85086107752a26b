// The game's answers to what happens in a level: a sound for each moment (a bag picked up, each
// throw, each hit of a thrown bag on a girl, his turn, being caught, each stair, the kick, the win), the
// music while playing, a camera shake on the kick and a burst of confetti on a win. Every cue is authored and
// an empty sound name leaves that moment silent.
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/framework/events/CharacterEvents.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/framework/events/ShoppingBagCollectedEvent.h"

#include <string>

namespace BrindleGames::Feedback {

class GameplayCues final : public Engine::Component {
public:
    // Editor-set: names of sounds in the sound service's list.
    std::string pickupSound = "Pickup";
    std::string throwSound = "Throw";
    std::string hitSound = "Hit";
    std::string warningSound = "Warning";
    std::string caughtSound = "Caught";
    std::string stairSound = "Stair";
    std::string kickSound = "Kick";
    std::string winSound = "Win";
    // Editor-set: the piece the music service plays from the start of play (empty: none).
    std::string music = "Music1";
    // Editor-set: the kick's shake of the main camera.
    float kickShakeDuration = 0.45f;
    float kickShakeStrength = 0.35f;
    int kickShakeVibrato = 14;
    int kickShakeRandomness = 90;
    // Editor-set: where the win's confetti bursts, above her.
    Engine::Vec3 winEffectOffset{0.f, 2.f, 0.f};

    void OnEnable() override;
    void OnDisable() override;

    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnBagCollected(const GamePlay::DesignElements::Events::ShoppingBagCollectedEvent& e);
    void OnThrowStarted(const GamePlay::DesignElements::Events::DummyShoppingBagThrowStartedEvent& e);
    void OnThrown(const GamePlay::DesignElements::Events::DummyShoppingBagThrownEvent& e);
    void OnSuspectStarted(const GamePlay::Managers::Events::SuspectStartedEvent& e);
    void OnGameFailed(const GameStates::GameFailedEvent& e);
    void OnStairBagDropped(const GamePlay::Characters::Events::CharacterStairBagDroppedEvent& e);
    void OnKick(const GamePlay::Characters::Events::CharacterReachedLevelEndTopEvent& e);
    void OnGameWon(const GameStates::GameWonEvent& e);

private:
    void Play(const std::string& sound);
};

void RegisterCuesContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

} // namespace BrindleGames::Feedback
