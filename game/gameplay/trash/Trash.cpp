/*
 * Lets a bin be knocked over once per set-up and restores it for the next one. Awake records the
 * rest pose of its pieces, and Initialize puts them back there and arms the trigger. A touch by
 * the shopper runs Interact, which disarms the trigger, releases the pieces and announces the
 * fall. The collider's enabled flag doubles as the "still standing" state.
 */
#include "game/gameplay/trash/Trash.h"

#include "game/characters/shopper/BaseCharacter.h"
#include "game/framework/events/DesignElementEvents.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

namespace BrindleGames::GamePlay::DesignElements::Trashes {

void TrashPhysicsController::Awake() {
    // The three lists share one index, so pose i belongs to body i; Initialize relies on that.
    rigidbodies = GetSceneObject().GetComponentsInChildren<Engine::Rigidbody>(true);
    for (Engine::Rigidbody* body : rigidbodies) {
        localPositions.push_back(body->GetTransform().LocalPosition());
        localRotations.push_back(body->GetTransform().LocalRotation());
    }
}

void TrashPhysicsController::Initialize() {
    for (size_t i = 0; i < rigidbodies.size(); ++i) {
        Engine::Rigidbody& body = *rigidbodies[i];
        body.collisionDetectionMode = Engine::CollisionDetectionMode::ContinuousSpeculative;
        body.isKinematic = true;
        body.useGravity = false;
        body.SetVelocity(Engine::Vec3(0.f));
        // The spin too: a piece that tumbled last time would otherwise fall turning next time.
        body.SetAngularVelocity(Engine::Vec3(0.f));
        body.GetTransform().SetLocalPosition(localPositions[i]);
        body.GetTransform().SetLocalRotation(localRotations[i]);
    }
}

void TrashPhysicsController::Fall() {
    Engine::Random& random = GetEngine().GetRandom();
    for (Engine::Rigidbody* body : rigidbodies) {
        body->isKinematic = false;
        body->useGravity = true;
        body->collisionDetectionMode = Engine::CollisionDetectionMode::Continuous;
        // Drawn in this order so that a seed replays the same scatter.
        const float x = random.Range(-1.f, 1.f);
        const float y = random.Range(0.f, 1.f);
        const float z = random.Range(0.f, 1.f);
        // Only x can be negative, so pieces scatter to both sides but never down or back. A draw
        // of (0, 0.3, 0.4) has length 0.5 and becomes (0, 0.6, 0.8); strength 5 then gives the
        // impulse (0, 3, 4).
        Engine::Vec3 direction(x, y, z);
        const float length = glm::length(direction);
        // A draw too close to zero has no usable direction and would divide by almost nothing.
        direction = length > 1e-6f ? direction / length : Engine::Axis::Up;
        const float strength = random.Range(MinImpulse, MaxImpulse);
        body->AddForce(direction * strength, Engine::ForceMode::Impulse);
    }
}

void BaseTrash::Awake() {
    collider = GetComponent<Engine::Collider>();
    physicsController = GetComponent<TrashPhysicsController>();
}

void Trash::Initialize(std::shared_ptr<const TrashInitializer> initializationData) {
    // Must come first: it stores the record read below, which must not be null.
    BaseTrash::Initialize(std::move(initializationData));
    GetTransform().SetPosition(InitializationData()->WorldPosition());
    if (collider) {
        collider->SetEnabled(true);
    }
    if (physicsController) {
        physicsController->Initialize();
    }
}

void Trash::DeInitialize() {
    if (collider) {
        collider->SetEnabled(false);
    }
    if (physicsController) {
        physicsController->DeInitialize();
    }
}

void Trash::Interact() {
    // Off before anything else, so a later touch stops at the check in OnTriggerEnter.
    if (collider) {
        collider->SetEnabled(false);
    }
    if (physicsController) {
        physicsController->Fall();
    }
    // Sent last, so listeners find the pieces already released.
    EventSystem::EventManager::Send(Events::TrashTriggeredEvent::Create(this));
}

void Trash::OnTriggerEnter(Engine::Collider& other) {
    // Several of her colliders may enter in the same step: the bin falls once.
    if (collider && !collider->Enabled()) {
        return;
    }
    if (other.GetSceneObject().GetComponent<Characters::BaseCharacter>()) {
        Interact();
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::Trashes
