// The velocity solver: sequential impulses over contact points, with friction, restitution,
// speculative contacts (a gap may close, no more) and split impulses that push overlapping bodies
// apart without adding energy.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace Engine {

class Rigidbody;

// One body as the solver sees it for one step. Static colliders and the ground have no entry.
struct SolverBody {
    Rigidbody* body = nullptr;
    Vec3 position{0.f}; // the object's origin
    Quat rotation = IdentityQuat;
    Vec3 centerOfMass{0.f};
    Vec3 localCenterOfMass{0.f};
    Vec3 velocity{0.f};
    Vec3 angularVelocity{0.f};
    // Pseudo velocities of the split impulse: they move the body this step and are then dropped.
    Vec3 biasVelocity{0.f};
    Vec3 biasAngularVelocity{0.f};
    float inverseMass = 0.f;
    glm::mat3 inverseInertia{0.f};
    float margin = 0.f; // how far ahead contacts are looked for
    int depth = 0;      // in the transform hierarchy: parents are written before children
    bool dynamic = false;
    bool awake = false;
    bool moving = false; // a kinematic body with a move this step
    Vec3 centerSum{0.f};
    int solidShapes = 0;
    int inertiaShape = -1;
};

struct SolverContact {
    int a = -1; // body indices, -1 for the static world
    int b = -1;
    Vec3 normal{0.f, 1.f, 0.f}; // from a to b
    Vec3 ra{0.f};
    Vec3 rb{0.f};
    float separation = 0.f;
    float friction = 0.f;
    float restitution = 0.f;
    Vec3 tangent1{0.f};
    Vec3 tangent2{0.f};
    float normalMass = 0.f;
    float tangentMass1 = 0.f;
    float tangentMass2 = 0.f;
    float normalImpulse = 0.f;
    float tangentImpulse1 = 0.f;
    float tangentImpulse2 = 0.f;
    float biasImpulse = 0.f;
    float velocityTarget = 0.f;
    float biasTarget = 0.f;
};

struct SolverSettings {
    int iterations = 10;
    // Overlap that is tolerated, so that resting contacts stay touching instead of flickering.
    float linearSlop = 0.005f;
    // Fraction of the remaining overlap removed per step.
    float correctionFactor = 0.2f;
    float maxCorrectionSpeed = 3.f;
    // Closing speeds below this do not bounce.
    float restitutionThreshold = 1.f;
};

// Fills in the contact points' lever arms, masses and targets; contacts the bodies cannot resolve
// (nothing dynamic on either side) get zero mass and are skipped.
void PrepareContacts(std::vector<SolverContact>& contacts, const std::vector<SolverBody>& bodies, float dt,
                     const SolverSettings& settings);
void SolveContacts(std::vector<SolverContact>& contacts, std::vector<SolverBody>& bodies,
                   const SolverSettings& settings);

} // namespace Engine
