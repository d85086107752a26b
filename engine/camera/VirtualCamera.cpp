/*
 * Moves a rig's transform to frame a follow target, then turns it towards a look-at target, one
 * step per Evaluate call. The pose is read back from the transform each time, so damping continues
 * from wherever the rig stands. stateValid decides between damping and snapping: enabling the rig
 * or changing its follow target clears it, and Evaluate sets it again.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// A damping time is the time to close all but this share of a gap.
constexpr float NegligibleResidual = 0.01f;
} // namespace

float DampingFactor(float damping, float dt) {
    if (damping <= 0.f || dt <= 0.f) {
        return 1.f;
    }
    const float k = -std::log(NegligibleResidual) / damping;
    // Exponential decay makes the result independent of the frame rate: with damping 1, a step of
    // 0.5 s closes 90 % of the gap, and a second one leaves 0.1 * 0.1 = 1 %.
    return 1.f - std::exp(-k * dt);
}

Vec3 FramedCameraPosition(const FramingTransposer& body, const CameraLens& lens, float aspect,
                          const Quat& rotation, const Vec3& targetPosition) {
    Vec2 half = FrustumHalfExtents(lens, aspect, body.cameraDistance);
    // A screenX of 0.75 puts the target half.x / 2 right of the view's centre, so the camera
    // itself ends up to the left of it.
    Vec3 targetInCamera{(body.screenX - 0.5f) * 2.f * half.x, (body.screenY - 0.5f) * 2.f * half.y,
                        body.cameraDistance};
    return targetPosition - rotation * targetInCamera;
}

Transform* VirtualCamera::Follow() const {
    return follow ? &follow->GetTransform() : nullptr;
}

void VirtualCamera::SetFollow(Transform* target) {
    SceneObject* object = target ? &target->GetSceneObject() : nullptr;
    if (follow.Get() != object) {
        stateValid = false;
    }
    follow = object;
}

Transform* VirtualCamera::LookAt() const {
    return lookAt ? &lookAt->GetTransform() : nullptr;
}

void VirtualCamera::SetLookAt(Transform* target) {
    lookAt = target ? &target->GetSceneObject() : nullptr;
}

void VirtualCamera::Awake() {
    // Evaluate overwrites the rig's rotation, so the start of the lookAtWeight blend is kept here;
    // a partial turn then does not add up over frames.
    authoredRotation = GetTransform().Rotation();
}

void VirtualCamera::OnEnable() {
    stateValid = false;
    activationStamp = GetEngine().GetTime().frameCount;
}

void VirtualCamera::Evaluate(const CameraLens& lens, float aspect, float dt) {
    Transform& rig = GetTransform();
    const bool damp = stateValid && dt > 0.f;
    Vec3 position = rig.Position();
    Quat rotation = rig.Rotation();

    if (Transform* target = Follow()) {
        Vec3 desired =
            FramedCameraPosition(body, lens, aspect, rotation, target->Position() + body.trackedObjectOffset);
        if (damp) {
            Vec3 gap = glm::inverse(rotation) * (desired - position);
            gap.x *= DampingFactor(body.xDamping, dt);
            gap.y *= DampingFactor(body.yDamping, dt);
            gap.z *= DampingFactor(body.zDamping, dt);
            position += rotation * gap;
        } else {
            position = desired;
        }
    }
    if (Transform* target = LookAt()) {
        Vec3 direction = target->Position() + lookAtOffset - position;
        // A target at the camera's own position gives no direction to look in, so the rotation
        // stays.
        if (glm::dot(direction, direction) > 1e-12f) {
            Quat desired = LookRotation(direction, Axis::Up);
            if (lookAtWeight < 1.f) {
                desired = glm::slerp(authoredRotation, desired, std::max(lookAtWeight, 0.f));
            }
            rotation = damp ? glm::slerp(rotation, desired, DampingFactor(aimDamping, dt)) : desired;
        }
    }
    rig.SetPositionAndRotation(position, rotation);
    stateValid = true;
}

} // namespace Engine
