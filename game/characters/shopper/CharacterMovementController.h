// Places the shopper each frame while the finger is down: forward with the follower, sideways towards
// a clamped target that the finger's movement shifts, blended over 0.1 s.
#pragma once

#include "game/characters/shopper/CharacterExtensionPoints.h"
#include "game/characters/shopper/CharacterInputHandler.h"
#include "game/characters/shopper/MovementData.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/InputEvents.h"

#include "engine/core/Transform.h"

namespace Engine {
class Rigidbody;
}

namespace BrindleGames::GamePlay::Characters {

class BaseCharacterMovementController : public Engine::Component {
public:
    float speed = 1.f;              // editor-set: world units per full screen width of finger travel
    float maxDistanceOffset = 0.5f; // margin inside half the platform width

    void Awake() override;

    virtual void Initialize(Engine::Transform& characterFollower, float platformWidth) = 0;
    virtual void DeInitialize() = 0;
    virtual void SetInitialPosition() = 0;
    virtual void LevelEndTriggered(int availableSlotCount, int maxStepCount) = 0;

    float MaxDistance() const { return maxDistance; }
    bool IsGamePlaying() const { return isGamePlaying; }
    bool IsInputActive() const { return isInputActive; }

protected:
    Engine::Rigidbody* rigidbody = nullptr;
    Engine::Transform* characterFollower = nullptr;
    Engine::Transform* thisTransform = nullptr;
    Inputs::BaseCharacterInputHandler* inputHandler = nullptr;
    BaseCharacterLevelEndMovementController* levelEndMovementController = nullptr;
    bool isGamePlaying = false;
    bool isInputActive = false;
    float maxDistance = 0.f;
};

class CharacterMovementController final : public BaseCharacterMovementController {
public:
    void Initialize(Engine::Transform& characterFollower, float platformWidth) override;
    void DeInitialize() override;
    void SetInitialPosition() override;
    void LevelEndTriggered(int availableSlotCount, int maxStepCount) override;
    void Update() override;
    void OnDestroy() override { UnregisterEvents(); }

    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);
    void OnInputStarted(const Inputs::Events::InputStartedEvent& e);
    void OnInputEnded(const Inputs::Events::InputEndedEvent& e);

    float DeltaX() const { return deltaX; }
    const MovementData<float>& XMovementData() const { return xMovementData; }

    // The sideways target moves by the measured share of the screen width, within the band.
    void AssignSidewaysTarget(float deltaXRatio);
    // One step of the blend; it advances by the fixed step whatever the frame time.
    void AdvanceSidewaysBlend();

private:
    void RegisterEvents();
    void UnregisterEvents();
    void PlaceAt(float x);
    void ResetSideways();

    Engine::Vec3 position{0.f};
    Engine::Quat rotation = Engine::IdentityQuat;
    float deltaX = 0.f;
    MovementData<float> xMovementData;
};

} // namespace BrindleGames::GamePlay::Characters
