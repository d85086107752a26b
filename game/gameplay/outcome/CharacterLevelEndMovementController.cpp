#include "game/gameplay/outcome/CharacterLevelEndMovementController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/characters/animation/CharacterAnimatorController.h"
#include "game/flow/GameStateSystem.h"
#include "game/framework/Brindle.h"
#include "game/framework/events/CharacterEvents.h"
#include "game/gameplay/stairs/LevelEnd.h"

#include <algorithm>
#include <string>

namespace BrindleGames::GamePlay::Characters {

using EventSystem::EventManager;

void CharacterLevelEndMovementController::Awake() {
    thisTransform = &GetTransform();
}

// May be null, so each caller checks it and the climb goes on without animation.
Animations::BaseCharacterAnimatorController* CharacterLevelEndMovementController::Animator() {
    return GetComponent<Animations::BaseCharacterAnimatorController>();
}

void CharacterLevelEndMovementController::LevelEndTriggered(int availableStepCount, int maxStepCount) {
    StartTask(Climb(availableStepCount, maxStepCount));
}

// The position is set before time is added, so with a duration of 1 and frames of 0.25 she is
// placed at 0, 0.25, 0.5 and 0.75 of the way, and the line after the loop puts her exactly on the
// end. A duration of zero or less skips the loop, and with it the division, and jumps there at
// once.
Engine::Task CharacterLevelEndMovementController::MoveTo(Engine::Vec3 end, float duration) {
    const Engine::Vec3 start = thisTransform->Position();
    float t = 0.f;
    while (t < duration) {
        thisTransform->SetPosition(glm::mix(start, end, std::clamp(t / duration, 0.f, 1.f)));
        t += GetEngine().GetTime().deltaTime;
        co_await Engine::EndOfFrame();
    }
    thisTransform->SetPosition(end);
}

// Play has stopped for the climb (input off): a climb that cannot go on must still end the level,
// where she stands, or the game would wait for ever.
void CharacterLevelEndMovementController::AbandonClimb(const std::string& why) {
    Engine::Debug::LogError("The level-end climb cannot go on: " + why +
                            "; the level ends where she stands.");
    EventManager::Send(Events::CharacterCannotReachLevelEndTopEvent::Create());
}

// Something the climb called threw. The level was already decided a win when the climb began, so
// it ends as one: at the top if every stair was climbed, short of it otherwise. If the outcome's own
// announcement is what failed, the win is asked for directly, so that the game never waits in play.
void CharacterLevelEndMovementController::EndFailedClimb(const std::string& why, bool everyStairClimbed,
                                                         bool outcomeSent) {
    Engine::Debug::LogError("The level-end climb failed: " + why + "; the level ends where she stands.");
    if (!outcomeSent) {
        try {
            if (everyStairClimbed) {
                EventManager::Send(Events::CharacterReachedLevelEndTopEvent::Create());
            } else {
                EventManager::Send(Events::CharacterCannotReachLevelEndTopEvent::Create());
            }
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("The end of the failed climb failed too: ") + e.what());
        }
    }
    // Only the state machine that runs the game; none is made for this.
    using GameStates::GameStateSystem;
    auto* states = dynamic_cast<GameStateSystem*>(Brindle::Find(typeid(GameStateSystem)));
    if (states && states->IsGamePlaying()) {
        states->WinGame();
    }
}

Engine::Task CharacterLevelEndMovementController::Climb(int availableStepCount, int maxStepCount) {
    bool everyStairClimbed = false;
    bool outcomeSent = false;
    bool failed = false;
    std::string failure;
    try {
        auto* levelEnd = GetEngine().FindFirstOfType<DesignElements::LevelEnds::LevelEnd>();
        if (!levelEnd) {
            outcomeSent = true;
            AbandonClimb("there is no level end in the scene");
            co_return;
        }
        Engine::Ref<DesignElements::LevelEnds::LevelEnd> end(levelEnd);
        co_await Engine::RunTask(
            MoveTo(levelEnd->GetTransform().Position() + Engine::Axis::Back, moveToLevelEndDuration));
        if (auto* animator = Animator()) {
            animator->StairBagDrop();
        }
        for (int i = 0; i < availableStepCount; ++i) {
            if (!end || !end->StepsController()) {
                outcomeSent = true;
                AbandonClimb(std::string(end ? "the level end has no stairs" : "the level end went away") +
                             " at stair " + std::to_string(i + 1) + " of " +
                             std::to_string(availableStepCount));
                co_return;
            }
            co_await Engine::RunTask(
                MoveTo(end->StepsController()->GetStepTopPosition(i), stepUpDurationPerStep));
            // She gives up one bag on the stair she has reached.
            EventManager::Send(Events::CharacterStairBagDroppedEvent::Create(i));
            co_await Engine::EndOfFrame();
        }
        // A level without stairs is climbed once she is at their foot: 0 of 0 is every stair.
        everyStairClimbed = availableStepCount == maxStepCount;
        if (!everyStairClimbed) {
            outcomeSent = true;
            EventManager::Send(Events::CharacterCannotReachLevelEndTopEvent::Create());
            co_return;
        }
        if (auto* animator = Animator()) {
            animator->Walk();
        }
        const Engine::Vec3 start = thisTransform->Position();
        co_await Engine::RunTask(
            MoveTo(start + Engine::Axis::Forward * WalkCloseToGuyDistance, WalkCloseToGuyDuration));
        if (auto* animator = Animator()) {
            animator->Kick();
        }
        co_await Engine::Seconds(KickDuration);
        if (auto* animator = Animator()) {
            animator->Idle();
        }
        outcomeSent = true;
        EventManager::Send(Events::CharacterReachedLevelEndTopEvent::Create());
    } catch (const Engine::TaskAborted&) {
        failed = true;
        failure = "one of its moves failed";
    } catch (const std::exception& e) {
        failed = true;
        failure = e.what();
    } catch (...) {
        failed = true;
        failure = "an unknown error";
    }
    if (failed) {
        EndFailedClimb(failure, everyStairClimbed, outcomeSent);
    }
}

} // namespace BrindleGames::GamePlay::Characters
