/*
 * Collects what callers ask of a body between physics steps. Forces, torques and moves land in
 * pending fields that add up or overwrite, and these calls wake the body so the request is not
 * left on a sleeping one. Velocity setters write directly instead.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace Engine {

void Rigidbody::SetVelocity(const Vec3& v) {
    velocity = v;
    // A zero velocity is stored without waking, so stopping a sleeping body leaves it asleep.
    if (glm::dot(v, v) > 0.f) {
        WakeUp();
    }
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    angularVelocity = w;
    if (glm::dot(w, w) > 0.f) {
        WakeUp();
    }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) {
        return;
    }
    // Mass is read now: a body whose mass changes before the step keeps the change it was given.
    const float invMass = mass > 0.f ? 1.f / mass : 0.f;
    // With mass 2, a Force of 10 adds 5 to pendingAcceleration; a mass of zero or less adds
    // nothing.
    switch (mode) {
    case ForceMode::Force:
        pendingAcceleration += force * invMass;
        break;
    case ForceMode::Acceleration:
        pendingAcceleration += force;
        break;
    case ForceMode::Impulse:
        pendingVelocityChange += force * invMass;
        break;
    case ForceMode::VelocityChange:
        pendingVelocityChange += force;
        break;
    }
    WakeUp();
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic) {
        return;
    }
    switch (mode) {
    case ForceMode::Force:
        // Unlike AddForce, torque and angular impulse are stored undivided, apart from the two
        // mass-independent sums.
        pendingTorque += torque;
        break;
    case ForceMode::Acceleration:
        pendingAngularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        pendingAngularImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        pendingAngularVelocityChange += torque;
        break;
    }
    WakeUp();
}

void Rigidbody::MovePosition(const Vec3& position) {
    // A second call before the step replaces the first target.
    pendingPosition = position;
    WakeUp();
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    pendingRotation = glm::normalize(rotation);
    WakeUp();
}

Vec3 Rigidbody::Position() const { return GetTransform().Position(); }

Quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::WakeUp() {
    sleeping = false;
    sleepTimer = 0.f;
}

void Rigidbody::Sleep() {
    sleeping = true;
    velocity = Vec3(0.f);
    angularVelocity = Vec3(0.f);
}

void Rigidbody::OnEnable() {
    if (auto* w = GetEngine().GetModule<PhysicsWorld>()) {
        w->Register(*this);
    }
}

void Rigidbody::OnDisable() {
    // This class never assigns world itself; while it is null there is nothing to unregister.
    if (world) {
        world->Unregister(*this);
    }
}

} // namespace Engine
