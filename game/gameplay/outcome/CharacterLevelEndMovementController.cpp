/*
 * Plays the shopper's climb as one task that awaits smaller ones: a move to the foot, then for
 * each stair a move onto it and an event for the bag dropped there. LevelEndTriggered starts that
 * task, and each return from it follows one of two events, top reached or top not reachable, which
 * LevelEndManager turns into the end of the level. Awake has to run first, because the moves use
 * the transform it stores.
 */
#include "game/gameplay/outcome/CharacterLevelEndMovementController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/characters/animation/CharacterAnimatorController.h"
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

Engine::Task CharacterLevelEndMovementController::DropBag(int stepNumber) {
    EventManager::Send(Events::CharacterStairBagDroppedEvent::Create(stepNumber));
    co_await Engine::EndOfFrame();
}

// Play has stopped for the climb (input off): a climb that cannot go on must still end the level,
// where she stands, or the game would wait for ever.
void CharacterLevelEndMovementController::AbandonClimb(const std::string& why) {
    Engine::Debug::LogError("The level-end climb cannot go on: " + why +
                            "; the level ends where she stands.");
    EventManager::Send(Events::CharacterCannotReachLevelEndTopEvent::Create());
}

// With 3 of 5 stairs available she climbs indexes 0 to 2 and stops; with 5 of 5 she goes on to the
// walk and the kick.
Engine::Task CharacterLevelEndMovementController::Climb(int availableStepCount, int maxStepCount) {
    auto* levelEnd = GetEngine().FindFirstOfType<DesignElements::LevelEnds::LevelEnd>();
    if (!levelEnd) {
        AbandonClimb("there is no level end in the scene");
        co_return;
    }
    // The level end can go away while the task is suspended, so the loop tests this reference and
    // leaves the raw pointer alone.
    Engine::Ref<DesignElements::LevelEnds::LevelEnd> end(levelEnd);
    co_await Engine::RunTask(
        MoveTo(levelEnd->GetTransform().Position() + Engine::Axis::Back, moveToLevelEndDuration));
    if (auto* animator = Animator()) {
        animator->StairBagDrop();
    }
    for (int i = 0; i < availableStepCount; ++i) {
        if (!end || !end->StepsController()) {
            AbandonClimb(std::string(end ? "the level end has no stairs" : "the level end went away") +
                         " at stair " + std::to_string(i + 1) + " of " + std::to_string(availableStepCount));
            co_return;
        }
        co_await Engine::RunTask(
            MoveTo(end->StepsController()->GetStepTopPosition(i), stepUpDurationPerStep));
        co_await Engine::RunTask(DropBag(i));
    }
    // Without the second test a level with no stairs would compare 0 with 0 and count as a climb
    // to the top.
    if (availableStepCount != maxStepCount || maxStepCount <= 0) {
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
    // The event waits until the kick is over, because LevelEndManager answers it by turning the
    // guy into a ragdoll.
    co_await Engine::Seconds(KickDuration);
    if (auto* animator = Animator()) {
        animator->Idle();
    }
    EventManager::Send(Events::CharacterReachedLevelEndTopEvent::Create());
}

} // namespace BrindleGames::GamePlay::Characters
