// The staircase at the end of the track: the level-end trigger the guy walks into, the stairs with
// their girls, and the top platform above the last stair.
//
// A level asks for its number of stairs N. The stairs take the step materials in turn, so any N
// is painted however short the list; the top platform takes the last stair's material. A level with
// N <= 0 has no stairs: the top platform stands at the foot. How many a level may ask for is the
// level records' bound (LevelRecordBounds::MaxStepCount), checked when the level is read.
#pragma once

#include "game/framework/events/CharacterEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/gameplay/stairs/Step.h"
#include "game/gameplay/stairs/TopPlatform.h"
#include "game/levels/BaseLevelEnd.h"

#include "engine/core/Template.h"

#include <vector>

namespace BrindleGames::GamePlay::DesignElements::LevelEnds {

class StepsController final : public Engine::Component {
public:
    const Engine::Template* stepTemplate = nullptr;     // editor-set
    std::vector<const Engine::Material*> materials;     // editor-set

    void OnEnable() override;
    void OnDisable() override;

    // Builds the level's stairs under stepsParent, one offsetPerStep apart.
    void Initialize(Engine::Transform& stepsParent, Engine::Vec3 offsetPerStep);
    void DeInitialize();

    int TotalStepCount() const { return static_cast<int>(spawnedElements.size()); }
    // 0-based indices into the built stairs; out of range throws.
    Engine::Vec3 GetStepTopPosition(int stepNumber) const;
    BaseStepGirl* GetStepGirl(int stepNumber) const;
    const Engine::Material* GetTopPlatformMaterial() const;
    // The material of stair i (0-based) for the current list.
    const Engine::Material* MaterialForStep(int index) const;

    const std::vector<BaseStep*>& SpawnedElements() const { return spawnedElements; }

    void OnCharacterStairBagDropped(const Characters::Events::CharacterStairBagDroppedEvent& e);

    // The level's N, read from the level being played (0 without one).
    static int LevelStepCount();

private:
    BaseStep& StepAt(int stepNumber) const;

    std::vector<BaseStep*> spawnedElements;
    Engine::Vec3 offsetPerStep{0.f};
    int builtStepCount = 0;
};

class TopPlatformController final : public Engine::Component {
public:
    const Engine::Template* topPlatformTemplate = nullptr; // editor-set

    void Initialize(Engine::Transform& stepsParent, Engine::Vec3 offsetPerStep, int stepCount, const Engine::Material* material);
    void DeInitialize();

    BaseTopPlatform* TopPlatform() const { return spawnedElements.empty() ? nullptr : spawnedElements.front(); }

private:
    std::vector<BaseTopPlatform*> spawnedElements;
    Engine::Vec3 offsetPerStep{0.f};
};

class LevelEnd final : public BaseLevelEnd {
public:
    Engine::Ref<Engine::SceneObject> stepsParentTransform; // editor-set

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    void Initialize(std::shared_ptr<const Base::LevelEndInitializer> initializationData) override;
    void DeInitialize() override;
    // Fires once: the collider goes off and LevelEndTriggeredEvent is sent.
    void Interact() override;

    LevelEnds::StepsController* StepsController() const { return stepsController; }
    LevelEnds::TopPlatformController* TopPlatformController() const { return topPlatformController; }
    Engine::Collider* Collider() const { return collider; }

    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);

private:
    Engine::Transform& StepsParent();
    void SetColliderEnabled(bool value);

    LevelEnds::StepsController* stepsController = nullptr;
    LevelEnds::TopPlatformController* topPlatformController = nullptr;
    // Playing again after a pause must not re-arm a level end the guy has already reached.
    bool isTriggered = false;
};

} // namespace BrindleGames::GamePlay::DesignElements::LevelEnds
