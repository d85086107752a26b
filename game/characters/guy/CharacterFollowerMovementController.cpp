/*
 * Moves the follower in two ways: along a spline, by switching the SplineFollower's speed between
 * zero and normalSpeed, and by timed tasks that write the transform directly on the way to the top
 * platform. Press events start and stop the walk, with canMove deciding whether a press counts.
 * LevelEndTriggered turns spline following off, which leaves the transform to the timed tasks, so
 * it belongs before MoveToTopPlatform.
 */
#include "game/characters/guy/CharacterFollowerMovementController.h"

#include "game/characters/guy/Guy.h"
#include "game/framework/EventManager.h"

#include "engine/core/Engine.h"

#include <glm/gtc/quaternion.hpp>

namespace BrindleGames::GamePlay::Characters {

using EventSystem::EventManager;

void CharacterFollowerMovementController::Awake() {
    follower = GetComponent<Engine::SplineFollower>();
    thisTransform = &GetTransform();
    if (auto* guy = GetSceneObject().GetComponentInChildren<BaseGuy>(true)) {
        guyTransform = &guy->GetTransform();
    }
}

void CharacterFollowerMovementController::OnEnable() {
    EventManager::RegisterHandler<&CharacterFollowerMovementController::OnGamePlaying>(this);
    EventManager::RegisterHandler<&CharacterFollowerMovementController::OnGamePlayingEnd>(this);
    EventManager::RegisterHandler<&CharacterFollowerMovementController::OnInputStarted>(this);
    EventManager::RegisterHandler<&CharacterFollowerMovementController::OnInputEnded>(this);
}

void CharacterFollowerMovementController::OnDisable() {
    EventManager::UnregisterHandler<&CharacterFollowerMovementController::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&CharacterFollowerMovementController::OnGamePlayingEnd>(this);
    EventManager::UnregisterHandler<&CharacterFollowerMovementController::OnInputStarted>(this);
    EventManager::UnregisterHandler<&CharacterFollowerMovementController::OnInputEnded>(this);
}

void CharacterFollowerMovementController::SetSpeed(float value) {
    if (follower) {
        follower->followSpeed = value;
    }
}

// Following is switched on at zero speed, so the follower stands on the path until a press arrives
// after OnGamePlaying has set canMove.
void CharacterFollowerMovementController::Initialize() {
    canMove = false;
    if (follower) {
        follower->follow = true;
    }
    SetSpeed(0.f);
}

void CharacterFollowerMovementController::DeInitialize() {
    // Ends a top-platform sequence that is still under way, so it can't move the follower or turn
    // the guy afterwards.
    StopAllTasks();
    canMove = false;
    if (follower) {
        follower->follow = false;
    }
    SetSpeed(0.f);
}

void CharacterFollowerMovementController::SetPercent(Engine::SplinePath& path, float percent) {
    if (!follower) {
        return;
    }
    follower->follow = true;
    follower->SetPath(&path);
    follower->Rebuild();
    // The fraction comes last so that it is applied to the path just set and rebuilt, not to the
    // one before it.
    follower->SetPercent(percent);
}

// Clearing canMove makes new presses count for nothing until SuspectFinished. That call doesn't
// restore the speed, so a press held throughout doesn't resume the walk; a new one has to start.
void CharacterFollowerMovementController::SuspectStarted() {
    canMove = false;
    SetSpeed(0.f);
}

void CharacterFollowerMovementController::LevelEndTriggered() {
    SetSpeed(0.f);
    if (follower) {
        follower->follow = false;
    }
}

void CharacterFollowerMovementController::OnGamePlaying(const GameStates::GamePlayingEvent&) { canMove = true; }

void CharacterFollowerMovementController::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) {
    canMove = false;
    SetSpeed(0.f);
}

void CharacterFollowerMovementController::OnInputStarted(const Inputs::Events::InputStartedEvent&) {
    if (canMove) {
        SetSpeed(normalSpeed);
    }
}

// A release stops the walk whatever canMove says, so no speed is left over from a press that began
// while moving was allowed.
void CharacterFollowerMovementController::OnInputEnded(const Inputs::Events::InputEndedEvent&) { SetSpeed(0.f); }

void CharacterFollowerMovementController::MoveToTopPlatform(Engine::Transform& topPlatformTransform,
                                                            Engine::Transform& guy) {
    StartTask(TopPlatformSequence(topPlatformTransform, guy));
}

Engine::Task CharacterFollowerMovementController::TopPlatformSequence(Engine::Transform& topPlatformTransform,
                                                                      Engine::Transform& guy) {
    // The guy himself, not the follower's origin, ends 0.55 short of the platform's centre.
    Engine::Vec3 end = topPlatformTransform.Position() - guy.LocalPosition() + Engine::Axis::Back * 0.55f;
    co_await Engine::RunTask(CarryUp(end));
    co_await Engine::RunTask(MoveBy(Engine::Axis::Forward * 2.5f, placeOnTopPlatformDuration));
    co_await Engine::RunTask(TurnAround(guy));
}

Engine::Task CharacterFollowerMovementController::CarryUp(Engine::Vec3 end) {
    Engine::Vec3 start = thisTransform->Position();
    for (float t = 0.f; t < stepUpDuration; t += GetEngine().GetTime().deltaTime) {
        thisTransform->SetPosition(Engine::Lerp(start, end, Engine::Clamp01(t / stepUpDuration)));
        co_await Engine::EndOfFrame();
    }
    // Frames seldom land on the full duration. With a duration of 1 and frames of 0.3, the last
    // blend is at 0.9 and the next step leaves the loop, so the target is set here.
    thisTransform->SetPosition(end);
}

Engine::Task CharacterFollowerMovementController::MoveBy(Engine::Vec3 delta, float duration) {
    Engine::Vec3 start = thisTransform->Position();
    // The end is relative to where the follower stands when this phase starts, here the spot
    // CarryUp left it on.
    Engine::Vec3 end = start + delta;
    for (float t = 0.f; t < duration; t += GetEngine().GetTime().deltaTime) {
        thisTransform->SetPosition(Engine::Lerp(start, end, Engine::Clamp01(t / duration)));
        co_await Engine::EndOfFrame();
    }
    thisTransform->SetPosition(end);
}

Engine::Task CharacterFollowerMovementController::TurnAround(Engine::Transform& guy) {
    Engine::Quat from = guy.Rotation();
    // Multiplying on the right makes the half turn about the guy's own vertical axis, whatever way
    // he faces.
    Engine::Quat to = from * Engine::EulerToQuat(Engine::Vec3(0.f, 180.f, 0.f));
    for (float t = 0.f; t < turnAroundDuration; t += GetEngine().GetTime().deltaTime) {
        // A linear blend shortens the quaternion, to about 0.71 halfway through a half turn, hence
        // the normalising. The turn is also uneven: a quarter of the way through the time he has
        // turned about 37 degrees, not 45, and halfway exactly 90.
        float k = Engine::Clamp01(t / turnAroundDuration);
        // A normalised linear blend, as authored animations expect (not a slerp).
        Engine::Quat q = glm::normalize(Engine::Quat(from.w + (to.w - from.w) * k, from.x + (to.x - from.x) * k,
                                                     from.y + (to.y - from.y) * k, from.z + (to.z - from.z) * k));
        guy.SetRotation(q);
        co_await Engine::EndOfFrame();
    }
    guy.SetRotation(to);
}

} // namespace BrindleGames::GamePlay::Characters
