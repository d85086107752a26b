// The shopper's climb at the level end: to the foot of the stairs, one stair per bag she can spend,
// then either the walk to the guy and the kick, or a stop where her bags ran out.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/characters/shopper/CharacterExtensionPoints.h"

#include <string>

namespace BrindleGames::GamePlay::Characters {

namespace Animations {
class BaseCharacterAnimatorController;
}

class CharacterLevelEndMovementController final : public BaseCharacterLevelEndMovementController {
public:
    float moveToLevelEndDuration = 1.f; // editor-set
    float stepUpDurationPerStep = 0.4f; // editor-set

    static constexpr float WalkCloseToGuyDistance = 1.95f;
    static constexpr float WalkCloseToGuyDuration = 0.5f;
    static constexpr float KickDuration = 1.f;

    void Awake() override;
    // A level without stairs is climbed at once: she walks on from their foot to the guy and kicks him.
    // If anything the climb calls throws, the error is logged and the level still ends as a win.
    void LevelEndTriggered(int availableStepCount, int maxStepCount) override;
    void Initialize() {}
    void DeInitialize() { StopAllTasks(); }

private:
    Engine::Task Climb(int availableStepCount, int maxStepCount);
    void AbandonClimb(const std::string& why);
    void EndFailedClimb(const std::string& why, bool everyStairClimbed, bool outcomeSent);
    Engine::Task MoveTo(Engine::Vec3 end, float duration);
    Animations::BaseCharacterAnimatorController* Animator();

    Engine::Transform* thisTransform = nullptr;
    Engine::Ref<Engine::Component> levelEndRef;
};

} // namespace BrindleGames::GamePlay::Characters
