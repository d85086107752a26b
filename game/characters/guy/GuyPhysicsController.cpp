#include "game/characters/guy/GuyPhysicsController.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace BrindleGames::GamePlay::Characters {

void GuyPhysicsController::Awake() {
    animator = GetSceneObject().GetComponentInChildren<Engine::Animator>(true);
    rigidbody = GetComponent<Engine::Rigidbody>();
    rigidbodies = GetSceneObject().GetComponentsInChildren<Engine::Rigidbody>(true);
    std::erase(rigidbodies, rigidbody);
}

void GuyPhysicsController::DisableRagdoll() {
    for (Engine::Rigidbody* body : rigidbodies) {
        body->isKinematic = true;
        body->collisionDetectionMode = Engine::CollisionDetectionMode::ContinuousSpeculative;
    }
    if (animator) {
        animator->SetEnabled(true);
    }
}

void GuyPhysicsController::EnableRagdoll() {
    for (Engine::Rigidbody* body : rigidbodies) {
        body->isKinematic = true;
    }
    if (animator) {
        animator->SetEnabled(false);
    }
    for (Engine::Rigidbody* body : rigidbodies) {
        body->isKinematic = false;
        body->collisionDetectionMode = Engine::CollisionDetectionMode::ContinuousSpeculative;
    }
    // A force, not an impulse: it acts over the next physics step only.
    for (Engine::Rigidbody* body : rigidbodies) {
        body->useGravity = true;
        body->AddForce(Engine::Vec3(0.f, 0.f, 5000.f), Engine::ForceMode::Force);
    }
}

} // namespace BrindleGames::GamePlay::Characters
