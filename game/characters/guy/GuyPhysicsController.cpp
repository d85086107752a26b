/*
 * Switches the bones between holding their authored pose and falling freely, and carries the drawn
 * figure along while they fall. Awake records the local rest poses that DisableRagdoll restores,
 * so it has to run before either switch. EnableRagdoll frees the bones and captures the figure's
 * offset, rotation and spine direction at that moment. From then on LateUpdate compares the
 * current spine with the captured one and places the figure by the difference, for as long as
 * isLimp is set.
 */
#include "game/characters/guy/GuyPhysicsController.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

namespace BrindleGames::GamePlay::Characters {

void GuyPhysicsController::Awake() {
    animator = GetSceneObject().GetComponentInChildren<Engine::Animator>(true);
    rigidbody = GetComponent<Engine::Rigidbody>();
    rigidbodies = GetSceneObject().GetComponentsInChildren<Engine::Rigidbody>(true);
    // This object's own body is taken out of the list, so neither the ragdoll switch nor the push
    // touches it.
    std::erase(rigidbodies, rigidbody);
    // The authored places, to come back to: the push leaves the bones wherever they fell.
    boneRests.clear();
    for (Engine::Rigidbody* body : rigidbodies) {
        // Entry i belongs to rigidbodies[i]; DisableRagdoll pairs the two lists by index, so their
        // order must stay the same.
        boneRests.push_back({body->GetTransform().LocalPosition(), body->GetTransform().LocalRotation()});
    }
    if (Engine::SceneObject* drawn = figure.Get()) {
        figureRest = {drawn->GetTransform().LocalPosition(), drawn->GetTransform().LocalRotation()};
    }
}

void GuyPhysicsController::DisableRagdoll() {
    for (size_t i = 0; i < rigidbodies.size(); ++i) {
        Engine::Rigidbody* body = rigidbodies[i];
        body->isKinematic = true;
        body->collisionDetectionMode = Engine::CollisionDetectionMode::ContinuousSpeculative;
        body->SetVelocity(Engine::Vec3(0.f));
        body->SetAngularVelocity(Engine::Vec3(0.f));
        if (i < boneRests.size()) {
            body->GetTransform().SetLocalPosition(boneRests[i].position);
            body->GetTransform().SetLocalRotation(boneRests[i].rotation);
        }
    }
    // Once this is false LateUpdate stops placing the figure, so the rest pose written below
    // stays.
    isLimp = false;
    if (Engine::SceneObject* drawn = figure.Get()) {
        drawn->GetTransform().SetLocalPosition(figureRest.position);
        drawn->GetTransform().SetLocalRotation(figureRest.rotation);
    }
    if (animator) {
        animator->SetEnabled(true);
    }
}

void GuyPhysicsController::EnableRagdoll() {
    for (Engine::Rigidbody* body : rigidbodies) {
        body->isKinematic = true;
    }
    // The animator goes off before the bones are released, so that it does not pose bones that
    // physics is moving.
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
    Engine::SceneObject* drawn = figure.Get();
    Engine::SceneObject* hips = hipsBone.Get();
    Engine::SceneObject* head = headBone.Get();
    // A repeated call while limp pushes again but keeps the first capture, so the lean is still
    // measured from the pose in which he fell.
    if (!isLimp && drawn && hips && head) {
        const Engine::Transform& hipsTransform = hips->GetTransform();
        figureFromHips = drawn->GetTransform().Position() - hipsTransform.Position();
        figureRotationAtLimp = drawn->GetTransform().Rotation();
        const Engine::Vec3 spine = head->GetTransform().Position() - hipsTransform.Position();
        // A spine shorter than about 0.0001 units has no usable direction to normalize, so
        // straight up stands in for it.
        spineAtLimp = glm::dot(spine, spine) > 1e-8f ? glm::normalize(spine) : Engine::Vec3(0.f, 1.f, 0.f);
    }
    isLimp = true;
}

void GuyPhysicsController::LateUpdate() {
    if (isLimp) {
        FollowBones();
    }
}

void GuyPhysicsController::FollowBones() {
    Engine::SceneObject* drawn = figure.Get();
    Engine::SceneObject* hips = hipsBone.Get();
    Engine::SceneObject* head = headBone.Get();
    if (!drawn || !hips || !head) {
        return;
    }
    const Engine::Vec3 hipsAt = hips->GetTransform().Position();
    const Engine::Vec3 spine = head->GetTransform().Position() - hipsAt;
    Engine::Quat lean = Engine::IdentityQuat;
    if (glm::dot(spine, spine) > 1e-8f) {
        // The shortest turn from the captured spine to the present one; a twist around the spine
        // itself is not carried over. With a captured spine of (0,1,0) and a present one of
        // (0,0,1), this is a quarter turn about x, and an offset of (0,-1,0) from the hips becomes
        // (0,0,-1).
        lean = glm::rotation(spineAtLimp, glm::normalize(spine));
    }
    drawn->GetTransform().SetPosition(hipsAt + lean * figureFromHips);
    drawn->GetTransform().SetRotation(lean * figureRotationAtLimp);
}

} // namespace BrindleGames::GamePlay::Characters
