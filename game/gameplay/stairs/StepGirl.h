// The girl standing beside a stair: she turns to follow the shopper and, when handed a bag, shows a
// bag of her own that opens.
#pragma once

#include "game/characters/animation/BaseAnimatorController.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/levels/DesignElement.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"

#include <memory>

namespace BrindleGames::GamePlay::Characters {
class BaseCharacter;
}
namespace BrindleGames::GamePlay::DesignElements::DisguiseBags {
class BaseDisguiseBag;
}

namespace BrindleGames::GamePlay::DesignElements::LevelEnds {

// An offset added to the girl's authored local position.
class StepGirlInitializer final : public Base::IInitializer {
public:
    // The object is filled while still mutable and handed out as const, so whoever holds it can
    // read the offset but not change it.
    static std::shared_ptr<const StepGirlInitializer> Create(Engine::Vec3 localPosition) {
        auto i = std::make_shared<StepGirlInitializer>();
        i->localPosition = localPosition;
        return i;
    }
    Engine::Vec3 LocalPosition() const { return localPosition; }

private:
    Engine::Vec3 localPosition{0.f};
};

// Turns the girl to the shopper between the playing and playing-end events. The handlers are
// registered only while the component is enabled, so a state change sent while it is disabled is
// missed and the flag keeps its old value.
class StepGirlMovementController final : public Engine::Component {
public:
    // Update reads this pointer without a null check, so Awake must have run before the first
    // playing frame.
    void Awake() override { thisTransform = &GetTransform(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Initialize();
    void DeInitialize();

    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);

    bool IsGamePlaying() const { return isGamePlaying; }
    Engine::Vec3 LookAtPosition() const { return lookAtPosition; }

private:
    Characters::BaseCharacter* Character();

    // Filled by the first successful Character() call and emptied by both Initialize and
    // DeInitialize.
    Engine::Ref<Characters::BaseCharacter> _character;
    Engine::Transform* thisTransform = nullptr;
    bool isGamePlaying = false;
    // The last point she was turned to, at her own height. It stays unchanged while the shopper is
    // too close to give a direction.
    Engine::Vec3 lookAtPosition{0.f};
};

class StepGirlAnimatorController final : public Characters::Animations::BaseAnimatorController {
public:
    // The bag appears this long after the drop and opens over the same time.
    static constexpr float ReceiveDelay = 0.4f;
    // Counted together with ReceiveDelay, the bag is fully unfolded about 0.8 seconds after the
    // drop.
    static constexpr float OpenDuration = 0.4f;

    void Awake() override;
    void Initialize() override;
    void DeInitialize() override;
    void StairBagDropped();

    // Looked up on first use among the girl's children and then remembered. The result is null
    // when she has no bag, so callers test it.
    DisguiseBags::BaseDisguiseBag* DisguiseBag();

private:
    Engine::Task ReceiveTask();
    void CloseBag();
    Engine::Ref<DisguiseBags::BaseDisguiseBag> _disguiseBag;
};

// Holds what a step girl is made of, without the setup itself. The controller pointers are found
// in Awake and may be null when the component is absent, so users of the accessors must check
// them.
class BaseStepGirl : public Base::BaseDesignElement<StepGirlInitializer> {
public:
    Engine::Ref<Engine::SceneObject> headTransform; // editor-set: the handed bag flies here

    void Awake() override;

    // Without a head set in the editor the girl's own transform serves instead, so the caller gets
    // a valid target either way.
    Engine::Transform& HeadTransform() const { return headTransform ? headTransform->GetTransform() : GetTransform(); }
    StepGirlAnimatorController* AnimatorController() const { return animatorController; }
    StepGirlMovementController* MovementController() const { return movementController; }
    Engine::Vec3 DefaultLocalPosition() const { return defaultLocalPosition; }

protected:
    StepGirlAnimatorController* animatorController = nullptr;
    StepGirlMovementController* movementController = nullptr;
    // Her local position as it was at Awake, the base to which the initializer's offset is added.
    Engine::Vec3 defaultLocalPosition{0.f};
};

// Passes Initialize and DeInitialize on to both controllers. Teardown does not move her back; the
// next Initialize works from the default position again.
class StepGirl final : public BaseStepGirl {
public:
    void Initialize(std::shared_ptr<const StepGirlInitializer> initializationData) override;
    void DeInitialize() override;
};

} // namespace BrindleGames::GamePlay::DesignElements::LevelEnds
