/*
 * Times the guy's suspicions and decides whether each one catches the shopper. Events store the
 * characters and start a countdown task, which raises readyToSuspect when it runs out; a toppled
 * bin raises the same flag early. Update turns the flag into a suspicion task that shows the sign,
 * waits out a grace time and then checks her every frame. A look that ends without a catch starts
 * the next countdown, while a catch starts none.
 */
#include "game/gameplay/suspicion/SuspectManager.h"

#include "game/characters/guy/CharacterFollower.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/gameplay/CharacterParts.h"
#include "game/gameplay/suspicion/SuspectSign.h"
#include "game/levels/LevelData.h"

#include "engine/core/Engine.h"

namespace BrindleGames::GamePlay::Managers {

using EventSystem::EventManager;

void SuspectManager::OnEnable() {
    EventManager::RegisterHandler<&SuspectManager::OnCharacterSpawned>(this);
    EventManager::RegisterHandler<&SuspectManager::OnGamePlaying>(this);
    EventManager::RegisterHandler<&SuspectManager::OnGamePlayingEnd>(this);
    EventManager::RegisterHandler<&SuspectManager::OnTrashTriggered>(this);
    EventManager::RegisterHandler<&SuspectManager::OnLevelEndTriggered>(this);
}

void SuspectManager::OnDisable() {
    EventManager::UnregisterHandler<&SuspectManager::OnCharacterSpawned>(this);
    EventManager::UnregisterHandler<&SuspectManager::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&SuspectManager::OnGamePlayingEnd>(this);
    EventManager::UnregisterHandler<&SuspectManager::OnTrashTriggered>(this);
    EventManager::UnregisterHandler<&SuspectManager::OnLevelEndTriggered>(this);
}

// Looked up on first use and again whenever the ref is empty. The search may find nothing, so
// callers test the result.
Suspects::SuspectCanvasController* SuspectManager::SuspectCanvasController() {
    if (!_suspectCanvasController) {
        _suspectCanvasController = GetEngine().FindFirstOfType<Suspects::SuspectCanvasController>();
    }
    return _suspectCanvasController.Get();
}

void SuspectManager::HideSign() {
    if (Suspects::SuspectCanvasController* canvas = SuspectCanvasController()) {
        canvas->Initialize();
    }
}

void SuspectManager::ShowSign() {
    Suspects::SuspectCanvasController* canvas = SuspectCanvasController();
    Characters::BaseCharacterFollower* follower = characterFollower.Get();
    Characters::BaseGuy* guy = follower ? follower->Guy() : nullptr;
    Engine::Transform* anchor = guy ? guy->UISignTransform() : nullptr;
    if (canvas && canvas->SuspectSignController() && anchor) {
        canvas->SuspectSignController()->Show(*anchor);
    }
}

// Only prepares the countdown; OnGamePlaying starts it. The first period comes from the level's
// own range, later ones from minPeriod and maxPeriod.
void SuspectManager::Initialize(const Levels::LevelData& data) {
    firstSuspectSuspended = false;
    readyToSuspect = false;
    isGamePlaying = false;
    isSuspecting = false;
    firstSuspectHappened = false;
    firstTimePeriod = GetEngine().GetRandom().Range(data.SuspectData().MinFirstSuspectPeriod(),
                                                    data.SuspectData().MaxFirstSuspectPeriod());
    currentSuspectPeriod = firstTimePeriod;
    remainingTimeForNextSuspect = firstTimePeriod;
    HideSign();
}

void SuspectManager::DeInitialize() {
    StopAllTasks();
    readyToSuspect = false;
    isGamePlaying = false;
    isSuspecting = false;
    firstSuspectSuspended = false;
    HideSign();
}

void SuspectManager::OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e) {
    characterFollower = e.CharacterFollower();
    character = e.Character();
}

void SuspectManager::OnGamePlaying(const GameStates::GamePlayingEvent&) {
    isGamePlaying = true;
    StartPeriod();
}

void SuspectManager::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) { isGamePlaying = false; }

// Skips the rest of the countdown and the bag threshold. Stopping the tasks keeps the old
// countdown from raising the flag again later. A bin hit during a suspicion is ignored, as
// StopAllTasks would cut that suspicion short.
void SuspectManager::OnTrashTriggered(const DesignElements::Events::TrashTriggeredEvent&) {
    if (isGamePlaying && !isSuspecting) {
        StopAllTasks();
        readyToSuspect = true;
    }
}

void SuspectManager::OnLevelEndTriggered(const DesignElements::Events::LevelEndTriggeredEvent&) {
    isGamePlaying = false;
    StopAllTasks();
}

void SuspectManager::StartPeriod() { periodTask = StartTask(PeriodTask()); }

// Counts one period down, then either raises readyToSuspect or holds the first suspicion back.
// With a threshold of 1 and no bags carried, the period is repeated at the same length; with one
// bag she is suspected. Once a suspicion has happened, bags no longer matter.
Engine::Task SuspectManager::PeriodTask() {
    float elapsed = 0.f;
    while (elapsed < currentSuspectPeriod) {
        remainingTimeForNextSuspect = currentSuspectPeriod - elapsed;
        elapsed += GetEngine().GetTime().deltaTime;
        co_await Engine::EndOfFrame();
    }
    // OnGamePlayingEnd lowers the flag without stopping this task, so play may have ended during
    // the wait.
    if (!isGamePlaying) {
        co_return;
    }
    const int carried = character ? Characters::CarriedBagCount(*character) : 0;
    if (firstSuspectHappened || carried >= dummyBagCountThreshold) {
        readyToSuspect = true;
    } else {
        firstSuspectSuspended = true;
    }
}

void SuspectManager::Update() {
    if (isGamePlaying && readyToSuspect && !isSuspecting) {
        Suspect();
    }
    // Suspect sets firstSuspectHappened, so a suspicion started just above cannot be stopped by
    // this restart.
    if (!firstSuspectHappened && firstSuspectSuspended) {
        firstSuspectSuspended = false;
        StopAllTasks();
        remainingTimeForNextSuspect = currentSuspectPeriod;
        StartPeriod();
    }
}

// The flags change before the task starts, so the next Update cannot start a second suspicion. The
// period drawn here is the one counted after this look: a draw of 4.5 means 4.5 seconds from the
// look's end.
void SuspectManager::Suspect() {
    firstSuspectHappened = true;
    isSuspecting = true;
    readyToSuspect = false;
    currentSuspectPeriod = GetEngine().GetRandom().Range(minPeriod, maxPeriod);
    remainingTimeForNextSuspect = currentSuspectPeriod;
    suspicionTask = StartTask(SuspicionTask());
}

bool SuspectManager::CheckForCatch() const {
    if (remainingTimeForNextSuspect < CatchSparingRemainingTime) {
        return false;
    }
    const Characters::BaseCharacter* shopper = character.Get();
    if (!shopper) {
        return true;
    }
    const Characters::CharacterStateController* state = shopper->StateController();
    const Characters::Inputs::BaseCharacterInputHandler* input = shopper->InputHandler();
    // She is spared only while disguised with the pointer up. Without a state controller she
    // counts as not hidden; without an input handler she counts as not pressing.
    const bool hidden = state && state->CurrentState() == Characters::CharacterState::Disguising;
    const bool pressing = input && input->IsPointerDown();
    return !(hidden && !pressing);
}

Engine::Task SuspectManager::SuspicionTask() {
    co_await Engine::EndOfFrame();
    EventManager::Send(Events::SuspectStartedEvent::Create());
    if (characterFollower && characterFollower->MovementController()) {
        characterFollower->MovementController()->SuspectStarted();
    }
    ShowSign();
    // Nothing is checked during this wait, which gives the player time to let go. With the
    // defaults a full suspicion lasts about 0.4 + 1 seconds.
    co_await Engine::Seconds(inputReleaseToleranceDuration);
    float lookTime = 0.f;
    for (;;) {
        // Tested before the catch, so the frame in which the time runs out can no longer catch
        // her.
        if (lookTime >= suspectDuration) {
            isSuspecting = false;
            HideSign();
            if (characterFollower && characterFollower->MovementController()) {
                characterFollower->MovementController()->SuspectFinished();
            }
            StartPeriod();
            EventManager::Send(Events::SuspectFinishedUnsuccesfullyEvent::Create());
            co_return;
        }
        if (CheckForCatch()) {
            EventManager::Send(Events::SuspectFinishedSuccessfullyEvent::Create());
            isSuspecting = false;
            HideSign();
            co_return;
        }
        lookTime += GetEngine().GetTime().deltaTime;
        co_await Engine::EndOfFrame();
    }
}

} // namespace BrindleGames::GamePlay::Managers
