// A trash bin on the track: the shopper knocks it over once, its pieces fly apart and the guy turns
// round at once.
#pragma once

#include "game/levels/Initializers.h"

#include "engine/core/Math.h"

#include <vector>

namespace Engine {
class Rigidbody;
}

namespace BrindleGames::GamePlay::DesignElements::Trashes {

using Base::TrashInitializer;

class TrashPhysicsController final : public Engine::Component {
public:
    void Awake() override;
    // Every piece kinematic again at its captured local pose, at rest.
    void Initialize();
    void DeInitialize() {}
    // Every piece dynamic with one random impulse upward and forward.
    void Fall();

    const std::vector<Engine::Rigidbody*>& Rigidbodies() const { return rigidbodies; }

    static constexpr float MinImpulse = 1.f;
    static constexpr float MaxImpulse = 10.f;

private:
    std::vector<Engine::Rigidbody*> rigidbodies;
    std::vector<Engine::Vec3> localPositions;
    std::vector<Engine::Quat> localRotations;
};

class BaseTrash : public Base::BaseInteractableDesignElement<TrashInitializer> {
public:
    void Awake() override;
    TrashPhysicsController* PhysicsController() const { return physicsController; }
    Engine::Collider* Collider() const { return collider; }

protected:
    TrashPhysicsController* physicsController = nullptr;
};

class Trash final : public BaseTrash {
public:
    void Initialize(std::shared_ptr<const TrashInitializer> initializationData) override;
    void DeInitialize() override;
    void Interact() override;
    // Only the shopper knocks it over.
    void OnTriggerEnter(Engine::Collider& other) override;
};

} // namespace BrindleGames::GamePlay::DesignElements::Trashes
