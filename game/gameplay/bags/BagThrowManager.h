// Throws the shopper's newest bag at a random flirting girl every throwPeriod of walking, unless the
// guy is about to turn; at the stairs it hands one bag to each step's girl.
#pragma once

#include "game/flow/GamePlayManager.h"
#include "game/framework/events/CharacterEvents.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/InputEvents.h"
#include "game/framework/events/LevelCreationEvents.h"
#include "game/framework/events/ManagerEvents.h"

#include "engine/core/Object.h"

#include <vector>

namespace BrindleGames::GamePlay::DesignElements::LevelEnds {
class LevelEnd;
}

namespace BrindleGames::GamePlay::Managers {

class SuspectManager;

class BagThrowManager final : public GamePlayManager {
public:
    // In seconds of walking, compared with the summed frame times.
    float throwPeriod = 1.f; // editor-set

    // No throw starts this close to the next suspicion.
    static constexpr float MinRemainingTimeForThrow = 0.5f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Initialize(const Levels::LevelData& data) override;
    void DeInitialize() override;

    // One attempt; false when it was dropped.
    bool CheckForThrowing();

    float CurrentDuration() const { return currentDuration; }
    // The pointers are valid targets only while the girls stay listed, so do not keep a copy of
    // the list across events.
    const std::vector<DesignElements::Girls::BaseGirl*>& CurrentFlirtingGirls() const { return currentFlirtingGirls; }

    void OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e);
    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);
    void OnLevelEndTriggered(const DesignElements::Events::LevelEndTriggeredEvent& e);
    void OnInputStarted(const Characters::Inputs::Events::InputStartedEvent& e);
    void OnInputEnded(const Characters::Inputs::Events::InputEndedEvent& e);
    void OnSuspectStarted(const Events::SuspectStartedEvent& e);
    void OnSuspectFinishedUnsuccesfully(const Events::SuspectFinishedUnsuccesfullyEvent& e);
    void OnDisguiseStarted(const Events::DisguiseStartedEvent& e);
    void OnDisguiseEnded(const Events::DisguiseEndedEvent& e);
    void OnGirlDoneChasing(const DesignElements::Events::GirlDoneChasingEvent& e);
    void OnGirlDismissed(const DesignElements::Events::GirlDismissedEvent& e);
    void OnCharacterStairBagDropped(const Characters::Events::CharacterStairBagDroppedEvent& e);

private:
    void ClearFlags();
    DesignElements::LevelEnds::LevelEnd& LevelEnd();
    float RemainingTimeForNextSuspect();

    bool isGamePlaying = false;
    bool isSuspecting = false;
    bool isDisguising = false;
    bool isMoving = false;
    // The guy is at the level end: play goes on for the climb, but nothing more is thrown.
    bool isLevelEndReached = false;
    // Walking time since the last attempt or suspicion change; it stands still while a flag blocks
    // throwing.
    float currentDuration = 0.f;
    Engine::Ref<Characters::BaseCharacter> character;
    // Girls who finished chasing during play, each at most once. The manager does not own them, so
    // OnGirlDismissed has to remove an entry before its girl is used for something else.
    std::vector<DesignElements::Girls::BaseGirl*> currentFlirtingGirls;
    Engine::Ref<DesignElements::LevelEnds::LevelEnd> _levelEnd;
    // Found on first need, so this manager does not depend on being created after the
    // SuspectManager.
    Engine::Ref<SuspectManager> _suspectManager;
};

} // namespace BrindleGames::GamePlay::Managers
