// A body moved by the physics step: mass, gravity, velocities, forces and rigid-body moves.
//
// Dynamic bodies are integrated under gravity and forces and pushed by contacts; kinematic bodies
// are moved only by their transform or MovePosition/MoveRotation and push dynamic bodies without
// being pushed back. Everything requested between steps (forces, impulses, moves) takes effect at
// the next physics step, never at once. The body's colliders are the enabled colliders on its own
// object and on descendants that have no rigid body of their own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>

namespace Engine {

class PhysicsWorld;

enum class ForceMode {
    Force,          // newtons, applied over the next step: dv = F / m * dt
    Acceleration,   // like Force, ignoring mass: dv = a * dt
    Impulse,        // newton-seconds, an instantaneous change of momentum: dv = J / m
    VelocityChange, // an instantaneous change of velocity, ignoring mass
};

// Discrete tests shapes where they are at each step; the continuous modes also catch a fast body
// before it passes through the ground or another collider during the step (speculative contacts
// over the distance the body travels). The continuous modes behave alike here.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

class Rigidbody final : public Component {
public:
    Rigidbody() { TrackAs<Rigidbody>(); }
    float mass = 1.f;
    // Linear and angular damping per second.
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // With this off, the body's colliders neither touch anything nor report triggers.
    bool detectCollisions = true;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    // Radians per second; keeps a spinning body from blowing up the solver.
    float maxAngularVelocity = 50.f;

    Vec3 Velocity() const { return velocity; }
    void SetVelocity(const Vec3& v);
    Vec3 AngularVelocity() const { return angularVelocity; }
    void SetAngularVelocity(const Vec3& w);

    // Ignored by kinematic bodies. Wakes a sleeping body.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // The body reaches this world pose at the next physics step (a kinematic body pushes what is in
    // its way with the speed of the move).
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    // World pose of the body's object.
    Vec3 Position() const;
    Quat Rotation() const;

    // A body at rest for a while sleeps: it costs nothing until something wakes it (a force, a
    // move, a velocity, a touch by a moving body, a transform change).
    bool IsSleeping() const { return sleeping; }
    void WakeUp();
    void Sleep();

    PhysicsWorld* World() const { return world; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world = nullptr;
    int worldIndex = -1;
    int solverIndex = -1; // this step's slot in the world's solver bodies

    Vec3 velocity{0.f};
    Vec3 angularVelocity{0.f};
    // Pending until the next step: accelerations to apply over it and instantaneous changes.
    Vec3 pendingAcceleration{0.f};
    Vec3 pendingVelocityChange{0.f};
    Vec3 pendingTorque{0.f};
    Vec3 pendingAngularImpulse{0.f};
    Vec3 pendingAngularAcceleration{0.f};
    Vec3 pendingAngularVelocityChange{0.f};
    std::optional<Vec3> pendingPosition;
    std::optional<Quat> pendingRotation;

    bool sleeping = false;
    float sleepTimer = 0.f;
    // The pose the world last wrote, to notice when something else moved the transform.
    bool hasWrittenPose = false;
    Vec3 writtenPosition{0.f};
    Quat writtenRotation = IdentityQuat;
    bool lastKinematic = false;
    bool lastUseGravity = true;
};

} // namespace Engine
