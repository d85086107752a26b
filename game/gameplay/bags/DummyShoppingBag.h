// A carried bag: flies from the track into the shopper's hands, and later from her right hand to a
// flirting girl's head or to a step girl at the stairs.
#pragma once

#include "game/levels/DesignElement.h"
#include "game/levels/TransformRecords.h"

#include "engine/core/InlineFunction.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"

#include <memory>

namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {

// Marks the bags a level starts with; nothing else reads it.
class DummyShoppingBagInitializer final : public Base::IInitializer {
public:
    // There are two values and neither changes: each is made once, so a bag picked up allocates
    // nothing for it.
    static std::shared_ptr<const DummyShoppingBagInitializer> Create(bool isInitial) {
        static const std::shared_ptr<const DummyShoppingBagInitializer> initial = Make(true),
                                                                        later = Make(false);
        return isInitial ? initial : later;
    }
    bool IsInitial() const { return isInitial; }

private:
    static std::shared_ptr<const DummyShoppingBagInitializer> Make(bool isInitial) {
        auto i = std::make_shared<DummyShoppingBagInitializer>();
        i->isInitial = isInitial;
        return i;
    }
    bool isInitial = false;
};

class BaseDummyShoppingBag;

// The fly-in after collection; the target follows the walking shopper every frame.
class DummyShoppingBagAnimationController : public Engine::Component {
public:
    float collectDuration = 0.3f; // editor-set

    void Awake() override { thisTransform = &GetTransform(); }
    void Initialize() {}
    void DeInitialize() { StopAllTasks(); }
    void MoveToParentArm(Engine::Transform& shoppingBagsParent, const TransformData& dummyTransformData);
    // A throw takes the bag wherever the fly-in has got to: its end must not pull it back to her hands.
    void StopMoveToParentArm() { StopAllTasks(); }

private:
    Engine::Task MoveToParentArmTask(Engine::Transform& parent, TransformData data);
    Engine::Transform* thisTransform = nullptr;
};

// The throws: to a flirting girl (switching hands first) and to a step girl.
class DummyShoppingBagMovementController : public Engine::Component {
public:
    // What a hit does; kept in place so that a throw touches no heap.
    using ThrowCallback = Engine::InlineFunction<void(int)>;

    float throwDuration = 0.4f;               // editor-set
    float waitingBeforeThrowDuration = 0.15f; // editor-set
    Engine::Quat rotator = Engine::EulerToQuat(Engine::Vec3(6.f, 0.f, 10.f));

    void Awake() override;
    void Initialize();
    void DeInitialize() { StopAllTasks(); }
    // callback is invoked once with -1 when the bag reaches targetGirl.
    void Throw(Engine::Transform& targetGirl, Engine::Transform& rightHandTransform, ThrowCallback callback);
    void StepGirlThrow(Engine::Transform& headTransform);

    // The step-girl flight is bounded by this, whatever throwDuration says.
    static constexpr float StepGirlThrowRunTime = 0.5f;

private:
    // A bag thrown while still flying into her hands belongs to the throw from then on.
    void StopFlyIn();
    Engine::Task ThrowTask(Engine::Ref<Engine::SceneObject> targetGirl,
                           Engine::Ref<Engine::SceneObject> rightHand, ThrowCallback callback);
    Engine::Task ThrowFlight(Engine::Ref<Engine::SceneObject> targetGirl, ThrowCallback callback);
    Engine::Task StepGirlThrowTask(Engine::Vec3 end);

    BaseDummyShoppingBag* dummyShoppingBag = nullptr;
    Engine::Transform* thisTransform = nullptr;
    Engine::Quat rotation = Engine::IdentityQuat;
};

class DummyShoppingBagScaleController : public Engine::Component {
public:
    void Awake() override;
    void Initialize();
    void DeInitialize() { StopAllTasks(); }

private:
    Engine::Vec3 defaultScale{1.f};
    Engine::Transform* thisTransform = nullptr;
};

class BaseDummyShoppingBag : public Base::BaseDesignElement<DummyShoppingBagInitializer> {
public:
    void Awake() override;

    DummyShoppingBagMovementController* MovementController() const { return movementController; }
    DummyShoppingBagScaleController* ScaleController() const { return scaleController; }
    DummyShoppingBagAnimationController* AnimationController() const { return animationController; }

protected:
    DummyShoppingBagMovementController* movementController = nullptr;
    DummyShoppingBagScaleController* scaleController = nullptr;
    DummyShoppingBagAnimationController* animationController = nullptr;
};

class DummyShoppingBag final : public BaseDummyShoppingBag {
public:
    void Initialize(std::shared_ptr<const DummyShoppingBagInitializer> initializationData) override;
    // Stops every flight of this bag at once.
    void DeInitialize() override;
};

} // namespace BrindleGames::GamePlay::DesignElements::ShoppingBags
