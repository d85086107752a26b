/*
 * Resolves contacts by repeatedly applying small impulses to pairs of bodies until their relative
 * velocities approach the wanted targets. PrepareContacts must run first, once per set of fresh
 * contacts, because it derives the arms, masses and targets that SolveContacts reads.
 * SolveContacts then changes the bodies' velocities in place, so each contact sees what the
 * earlier ones did. Overlap is corrected through separate bias velocities that never mix with the
 * real ones. Positions are not touched here.
 */
#include "engine/physics/ContactSolver.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The pointer aims into the vector, so it holds only while the vector is not resized.
const SolverBody* BodyAt(const std::vector<SolverBody>& bodies, int i) {
    return i >= 0 ? &bodies[static_cast<size_t>(i)] : nullptr;
}

// Impulse needed along dir for one unit of relative speed at the contact point. A body of mass 2
// hit through its center against the static world has k = 0.5 and gives 2. If neither side can
// move, k is 0 and so is the result, which SolveContacts takes as a sign to skip the contact.
float EffectiveMass(const SolverBody* a, const SolverBody* b, const Vec3& ra, const Vec3& rb, const Vec3& dir) {
    float k = 0.f;
    if (a) {
        Vec3 rn = glm::cross(ra, dir);
        k += a->inverseMass + glm::dot(rn, a->inverseInertia * rn);
    }
    if (b) {
        Vec3 rn = glm::cross(rb, dir);
        k += b->inverseMass + glm::dot(rn, b->inverseInertia * rn);
    }
    return k > 1e-9f ? 1.f / k : 0.f;
}

Vec3 PointVelocity(const SolverBody* body, const Vec3& r) {
    return body ? body->velocity + glm::cross(body->angularVelocity, r) : Vec3(0.f);
}

Vec3 PointBiasVelocity(const SolverBody* body, const Vec3& r) {
    return body ? body->biasVelocity + glm::cross(body->biasAngularVelocity, r) : Vec3(0.f);
}

// A body with zero inverse mass and inertia keeps its velocity here, yet PointVelocity still reads
// it, so it can push others without being pushed back.
void Apply(SolverBody* body, const Vec3& r, const Vec3& impulse) {
    if (body) {
        body->velocity += impulse * body->inverseMass;
        body->angularVelocity += body->inverseInertia * glm::cross(r, impulse);
    }
}

void ApplyBias(SolverBody* body, const Vec3& r, const Vec3& impulse) {
    if (body) {
        body->biasVelocity += impulse * body->inverseMass;
        body->biasAngularVelocity += body->inverseInertia * glm::cross(r, impulse);
    }
}

} // namespace

// Overwrites ra, which holds the world point on entry, so a second call on the same contacts would
// take a lever arm for a point. dt must be above zero, as the targets are divided by it.
void PrepareContacts(std::vector<SolverContact>& contacts, const std::vector<SolverBody>& bodies, float dt,
                     const SolverSettings& settings) {
    for (SolverContact& c : contacts) {
        const SolverBody* a = BodyAt(bodies, c.a);
        const SolverBody* b = BodyAt(bodies, c.b);
        // ra and rb arrive as the world contact point; turn them into lever arms.
        const Vec3 point = c.ra;
        c.ra = a ? point - a->centerOfMass : Vec3(0.f);
        c.rb = b ? point - b->centerOfMass : Vec3(0.f);
        c.normalMass = EffectiveMass(a, b, c.ra, c.rb, c.normal);

        // Velocity of b as seen from a; with the normal running from a to b, a negative normal
        // speed means closing.
        Vec3 relative = PointVelocity(b, c.rb) - PointVelocity(a, c.ra);
        float normalSpeed = glm::dot(relative, c.normal);
        Vec3 tangential = relative - c.normal * normalSpeed;
        float tangentialSpeed = glm::length(tangential);
        // Aligning the first tangent with the sliding lets one friction impulse oppose it
        // directly. Below this speed the direction would be mostly rounding noise.
        if (tangentialSpeed > 1e-5f) {
            c.tangent1 = tangential / tangentialSpeed;
        } else {
            // The cross product with X vanishes when the normal is close to X, so Z is used there.
            c.tangent1 = std::abs(c.normal.x) < 0.9f ? glm::normalize(glm::cross(c.normal, Vec3(1.f, 0.f, 0.f)))
                                                     : glm::normalize(glm::cross(c.normal, Vec3(0.f, 0.f, 1.f)));
        }
        c.tangent2 = glm::cross(c.normal, c.tangent1);
        c.tangentMass1 = EffectiveMass(a, b, c.ra, c.rb, c.tangent1);
        c.tangentMass2 = EffectiveMass(a, b, c.ra, c.rb, c.tangent2);

        // A gap may close this step, no faster; a touching contact may not close at all.
        c.velocityTarget = c.separation > 0.f ? -c.separation / dt : 0.f;
        // A bounce needs the gap to close within this step. With dt 0.02, a gap of 0.03 and a
        // speed of -2, the move of -0.04 arrives, and restitution 0.5 sets the target to +1.
        // Without restitution the target stays at -1.5, just enough to close the gap.
        bool arrives = c.separation <= 0.f || normalSpeed * dt + c.separation < 0.f;
        if (c.restitution > 0.f && normalSpeed < -settings.restitutionThreshold && arrives) {
            c.velocityTarget = -c.restitution * normalSpeed;
        }
        // A separation of -0.015 with slop 0.005 leaves 0.01 to correct; at factor 0.2 and dt 0.02
        // that asks for a speed of 0.1.
        float overlap = -(c.separation + settings.linearSlop);
        c.biasTarget = overlap > 0.f ? std::min(settings.correctionFactor * overlap / dt, settings.maxCorrectionSpeed)
                                     : 0.f;
        c.normalImpulse = c.tangentImpulse1 = c.tangentImpulse2 = c.biasImpulse = 0.f;
    }
}

void SolveContacts(std::vector<SolverContact>& contacts, std::vector<SolverBody>& bodies,
                   const SolverSettings& settings) {
    auto body = [&](int i) { return i >= 0 ? &bodies[static_cast<size_t>(i)] : nullptr; };
    for (int iteration = 0; iteration < settings.iterations; ++iteration) {
        for (SolverContact& c : contacts) {
            if (c.normalMass == 0.f) {
                continue;
            }
            SolverBody* a = body(c.a);
            SolverBody* b = body(c.b);

            // Friction first, bounded by the normal impulse of the previous pass.
            const float maxFriction = c.friction * c.normalImpulse;
            // The running total is clamped, not the single impulse, so later passes can take back
            // what earlier ones gave. With a limit of 3 and a total of 2.5, a wish for 1 applies
            // only 0.5. In the first pass the normal impulse is still 0, so friction does nothing
            // yet.
            auto friction = [&](const Vec3& t, float mass, float& accumulated) {
                Vec3 relative = PointVelocity(b, c.rb) - PointVelocity(a, c.ra);
                float lambda = -mass * glm::dot(relative, t);
                float next = std::clamp(accumulated + lambda, -maxFriction, maxFriction);
                lambda = next - accumulated;
                accumulated = next;
                Apply(a, c.ra, -t * lambda);
                Apply(b, c.rb, t * lambda);
            };
            friction(c.tangent1, c.tangentMass1, c.tangentImpulse1);
            friction(c.tangent2, c.tangentMass2, c.tangentImpulse2);

            // Read again because the friction impulses have just changed both velocities.
            Vec3 relative = PointVelocity(b, c.rb) - PointVelocity(a, c.ra);
            float lambda = -c.normalMass * (glm::dot(relative, c.normal) - c.velocityTarget);
            // The total may not go below zero, since a contact pushes but never pulls; a single
            // lambda may still be negative and undo part of an earlier push.
            float next = std::max(c.normalImpulse + lambda, 0.f);
            lambda = next - c.normalImpulse;
            c.normalImpulse = next;
            Apply(a, c.ra, -c.normal * lambda);
            Apply(b, c.rb, c.normal * lambda);

            // Same scheme on the bias velocities, with its own total. normalMass serves again
            // because the arms and direction are the same.
            if (c.biasTarget > 0.f) {
                Vec3 biasRelative = PointBiasVelocity(b, c.rb) - PointBiasVelocity(a, c.ra);
                float biasLambda = c.normalMass * (c.biasTarget - glm::dot(biasRelative, c.normal));
                float biasNext = std::max(c.biasImpulse + biasLambda, 0.f);
                biasLambda = biasNext - c.biasImpulse;
                c.biasImpulse = biasNext;
                ApplyBias(a, c.ra, -c.normal * biasLambda);
                ApplyBias(b, c.rb, c.normal * biasLambda);
            }
        }
    }
}

} // namespace Engine
