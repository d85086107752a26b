// Runs the guy's suspicions: random periods between them, the first one held back until she carries
// enough bags, a grace time after he turns, then the look during which she is caught unless hidden.
#pragma once

#include "game/flow/GamePlayManager.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/LevelCreationEvents.h"

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace BrindleGames::GamePlay::Suspects {
class SuspectCanvasController;
}

namespace BrindleGames::GamePlay::Managers {

class SuspectManager final : public GamePlayManager {
public:
    int dummyBagCountThreshold = 1;             // editor-set
    float suspectDuration = 1.f;                // editor-set
    float inputReleaseToleranceDuration = 0.4f; // editor-set
    float minPeriod = 3.f;                      // editor-set
    float maxPeriod = 6.f;                      // editor-set

    // Under this, a suspicion spares her whatever she does.
    static constexpr float CatchSparingRemainingTime = 0.3f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Initialize(const Levels::LevelData& data) override;
    void DeInitialize() override;

    float RemainingTimeForNextSuspect() const { return remainingTimeForNextSuspect; }
    float CurrentSuspectPeriod() const { return currentSuspectPeriod; }
    float FirstTimePeriod() const { return firstTimePeriod; }
    bool IsSuspecting() const { return isSuspecting; }
    bool IsGamePlaying() const { return isGamePlaying; }
    bool FirstSuspectHappened() const { return firstSuspectHappened; }
    bool ReadyToSuspect() const { return readyToSuspect; }

    // True when the look would catch her now.
    bool CheckForCatch() const;

    void OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e);
    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);
    void OnTrashTriggered(const DesignElements::Events::TrashTriggeredEvent& e);
    void OnLevelEndTriggered(const DesignElements::Events::LevelEndTriggeredEvent& e);

private:
    void Suspect();
    void StartPeriod();
    Engine::Task PeriodTask();
    Engine::Task SuspicionTask();
    void HideSign();
    void ShowSign();
    Suspects::SuspectCanvasController* SuspectCanvasController();

    float firstTimePeriod = 0.f;
    float currentSuspectPeriod = 0.f;
    bool readyToSuspect = false;
    bool isGamePlaying = false;
    bool isSuspecting = false;
    bool firstSuspectHappened = false;
    bool firstSuspectSuspended = false;
    float remainingTimeForNextSuspect = 0.f;
    Engine::Ref<Characters::BaseCharacterFollower> characterFollower;
    Engine::Ref<Characters::BaseCharacter> character;
    Engine::Ref<Suspects::SuspectCanvasController> _suspectCanvasController;
    Engine::TaskHandle suspicionTask;
    Engine::TaskHandle periodTask;
};

} // namespace BrindleGames::GamePlay::Managers
