// A bag lying on the track: it spins in place until the shopper walks into it, then reports its own
// collection with a snapshot of where it stood.
#pragma once

#include "game/levels/Initializers.h"

#include "engine/core/Math.h"

namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {

using Base::ShoppingBagInitializer;

// Puts the bag back to its authored size for each placement.
class ShoppingBagScaleController : public Engine::Component {
public:
    void Awake() override;
    void Initialize();
    void DeInitialize() { StopAllTasks(); }

private:
    Engine::Vec3 defaultScale{1.f};
    Engine::Transform* thisTransform = nullptr;
};

// The idle spin: a fixed turn per frame, so its speed follows the frame rate.
class ShoppingBagAnimationController : public Engine::Component {
public:
    Engine::Quat rotationAmount = Engine::EulerToQuat(Engine::Vec3(0.f, 2.5f, 0.f));

    void Awake() override;
    void Update() override;
    void Initialize();
    void DeInitialize() {}

private:
    Engine::Quat defaultRotation = Engine::IdentityQuat;
    Engine::Quat currentRotation = Engine::IdentityQuat;
    Engine::Transform* thisTransform = nullptr;
};

class BaseShoppingBag : public Base::BaseInteractableDesignElement<ShoppingBagInitializer> {
public:
    void Awake() override;

    ShoppingBagScaleController* ScaleController() const { return scaleController; }
    ShoppingBagAnimationController* AnimationController() const { return animationController; }

protected:
    ShoppingBagScaleController* scaleController = nullptr;
    ShoppingBagAnimationController* animationController = nullptr;
};

class ShoppingBag final : public BaseShoppingBag {
public:
    void Initialize(std::shared_ptr<const ShoppingBagInitializer> initializationData) override;
    void DeInitialize() override;
    // Sends ShoppingBagCollectedEvent; the spawner and the collection manager do the rest.
    void Interact() override;
    // Only the shopper collects.
    void OnTriggerEnter(Engine::Collider& other) override;
};

} // namespace BrindleGames::GamePlay::DesignElements::ShoppingBags
