// Sets up the main camera's rig per level: follows the shopper, aims at the guy, pulls back as she
// strays sideways from him, and further when he turns in suspicion, at the level end and on a win.
#pragma once

#include "game/flow/ILevelCameraRig.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/LevelCreationEvents.h"
#include "game/framework/events/ManagerEvents.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Task.h"

namespace BrindleGames::Cameras {

class CameraRigController final : public Engine::Component, public Levels::ILevelCameraRig {
public:
    float edgeDistanceAddition = 4.f;        // editor-set
    float levelEndDistanceAddition = 6.f;    // editor-set
    float winlevelEndDistanceAddition = 3.f; // editor-set
    float suspectDistanceAddition = 2.f;     // editor-set
    float maxCharacterDistance = 3.f;        // editor-set

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Initialize() override;
    void DeInitialize() override;

    // minDistance + edgeDistanceAddition * |dx| / maxCharacterDistance, unclamped.
    float DistanceFor(float characterX, float guyX) const;
    float CameraDistance() const { return framingBody ? framingBody->cameraDistance : 0.f; }
    float DefaultDistance() const { return defaultDistance; }

    void OnCharacterSpawned(const GamePlay::LevelCreation::Events::CharacterSpawnedEvent& e);
    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);
    void OnSuspectStarted(const GamePlay::Managers::Events::SuspectStartedEvent& e);
    void OnSuspectFinishedUnsuccesfully(const GamePlay::Managers::Events::SuspectFinishedUnsuccesfullyEvent& e);
    void OnLevelEndTriggered(const GamePlay::DesignElements::Events::LevelEndTriggeredEvent& e);
    void OnGameWon(const GameStates::GameWonEvent& e);

private:
    void StartBlend(float addition, float duration);
    Engine::Task DistanceBlend(float start, float end, float duration);

    float defaultDistance = 10.f;
    float minDistance = 10.f;
    Engine::Vec3 defaultDamping{0.f};
    bool isGamePlaying = false;
    bool isLevelEnd = false;
    bool isSuspecting = false;
    Engine::VirtualCamera* virtualCamera = nullptr;
    Engine::FramingTransposer* framingBody = nullptr;
    Engine::Ref<Engine::SceneObject> character;
    Engine::Ref<Engine::SceneObject> guy;
};

} // namespace BrindleGames::Cameras
