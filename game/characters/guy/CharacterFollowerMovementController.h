// Walks the follower (and the guy it carries) along the first platform's path while a press is held
// in play, and carries the guy up onto the top platform at the end.
#pragma once

#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/InputEvents.h"

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineFollower.h"

namespace BrindleGames::GamePlay::Characters {

class CharacterFollowerMovementController : public Engine::Component {
public:
    float normalSpeed = 4.f;                // editor-set
    float stepUpDuration = 1.f;             // editor-set
    float placeOnTopPlatformDuration = 0.5f; // editor-set
    float turnAroundDuration = 0.5f;        // editor-set

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Initialize();
    void DeInitialize();
    // Puts the follower on the path at the fraction at once.
    void SetPercent(Engine::SplinePath& path, float percent);
    void SuspectStarted();
    void SuspectFinished() { canMove = true; }
    void LevelEndTriggered();
    void MoveToTopPlatform(Engine::Transform& topPlatformTransform, Engine::Transform& guyTransform);

    bool CanMove() const { return canMove; }
    Engine::SplineFollower* Follower() const { return follower; }

    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);
    void OnInputStarted(const Inputs::Events::InputStartedEvent& e);
    void OnInputEnded(const Inputs::Events::InputEndedEvent& e);

    // The phases of the top-platform sequence, each a timed move that ends exactly on its target.
    Engine::Task CarryUp(Engine::Vec3 end);
    Engine::Task MoveBy(Engine::Vec3 delta, float duration);
    Engine::Task TurnAround(Engine::Transform& guy);

private:
    Engine::Task TopPlatformSequence(Engine::Transform& topPlatformTransform, Engine::Transform& guyTransform);
    void SetSpeed(float value);

    bool canMove = false;
    Engine::SplineFollower* follower = nullptr;
    Engine::Transform* thisTransform = nullptr;
    Engine::Transform* guyTransform = nullptr;
};

} // namespace BrindleGames::GamePlay::Characters
