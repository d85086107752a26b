// Turns the player's presses and drags into the shopper's walking and steering: subscribed to the
// input system only while the game is playing, announces each press and release, and measures the
// finger's sideways movement of each frame as a share of the screen width.
#pragma once

#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace BrindleGames::GamePlay::Characters::Inputs {

class BaseCharacterInputHandler : public Engine::Component {
public:
    float panThreshold = 0.001f; // editor-set

    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;
    virtual void RegisterEvents() = 0;
    virtual void UnregisterEvents() = 0;
    virtual void OnPanBegan(Engine::Vec2 point) = 0;
    virtual void OnPanExecuting(Engine::Vec2 delta) = 0;
    virtual void OnPanEnded(Engine::Vec2 delta) = 0;
    virtual void OnDown() = 0;
    virtual void OnUp() = 0;

    // Subscribes the five callbacks to the input system, once.
    void EnableInputs();
    void DisableInputs();

    float DeltaXRatio() const { return deltaXRatio; }
    bool IsPanning() const { return isPanning; }
    bool IsPointerDown() const { return isPointerDown; }
    bool DeltaXChanged() const { return deltaXChanged; }
    void SetDeltaXChanged(bool value) { deltaXChanged = value; }
    bool InputsEnabled() const { return inputsEnabled; }

protected:
    bool inputsEnabled = false;
    bool isPanning = false;
    bool isPointerDown = false;
    bool deltaXChanged = false;
    float deltaXRatio = 0.f;
    float screenWidth = 1.f; // the surface's width in pixels, read again at every measurement
    Engine::Vec2 lastPosition{0.f};
};

class CharacterInputHandler final : public BaseCharacterInputHandler {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize() override;
    void DeInitialize() override;
    void RegisterEvents() override;
    void UnregisterEvents() override;
    void OnPanBegan(Engine::Vec2 point) override;
    void OnPanExecuting(Engine::Vec2 delta) override { (void)delta; }
    void OnPanEnded(Engine::Vec2 delta) override;
    void OnDown() override;
    void OnUp() override;

    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);
    void OnLevelEndTriggered(const DesignElements::Events::LevelEndTriggeredEvent& e);

private:
    void ResetState();
    void ReadScreenWidth();
    Engine::Vec2 PointerPosition() const;
};

} // namespace BrindleGames::GamePlay::Characters::Inputs
