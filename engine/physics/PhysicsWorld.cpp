/*
 * Runs one physics step over the registered bodies and colliders and reports trigger entries to
 * components. Bodies become solver bodies and colliders become proxies, lists rebuilt each step
 * that refer to one another by index; contacts found between solid proxies are solved as
 * velocities, and Integrate writes the resulting poses back to the transforms. Trigger pairs are
 * looked for after that, on the new poses, and the handlers run last because they may change what
 * is registered. Between steps the world keeps the sorted candidate pairs with their touching
 * state, the body order, and on each body the pose it last wrote, which is how a move made from
 * outside is noticed. Colliders and bodies are held as raw pointers, so each must be unregistered
 * before it dies.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

// Counts the ancestors of t: 0 for a root, 2 for a grandchild. PrepareBodies orders bodies by it,
// and Integrate uses a depth above 0 to tell which bodies a parent can carry along.
int HierarchyDepth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
        ++depth;
    }
    return depth;
}

// The absolute value of the dot product is taken because q and -q are the same rotation. For unit
// quaternions the limit of 1 - 1e-6 lets about 0.16 degrees pass as no move, enough to absorb the
// rounding of a pose that went through a parent's transform.
bool Moved(const Vec3& a, const Vec3& b, const Quat& qa, const Quat& qb) {
    const float positionTolerance = 1e-4f;
    return glm::length(a - b) > positionTolerance || std::abs(glm::dot(qa, qb)) < 1.f - 1e-6f;
}

// Angular velocity that turns from into to over dt.
Vec3 AngularVelocityBetween(const Quat& from, const Quat& to, float dt) {
    // The turn is taken in world space, so that delta * from == to. A quarter turn in 0.02 s gives
    // w = 0.707, an angle of 1.571 and a speed of about 78.5 radians per second.
    Quat delta = to * glm::inverse(from);
    // Of the two quaternions for one rotation, the one with positive w turns the shorter way;
    // without this a small turn could come out as nearly a full one.
    if (delta.w < 0.f) {
        delta = -delta;
    }
    // Rounding can push w slightly past 1, where acos returns NaN.
    float angle = 2.f * std::acos(std::clamp(delta.w, -1.f, 1.f));
    Vec3 axis{delta.x, delta.y, delta.z};
    float len = glm::length(axis);
    // The vector part shrinks to zero with the angle, so a tiny turn has no usable axis and counts
    // as no rotation.
    return len > 1e-6f ? axis / len * (angle / dt) : Vec3(0.f);
}

// Inverse inertia tensor in world space, about the shape's own center. A sphere of mass 2 and
// radius 0.5 has inertia 0.4 * 2 * 0.25 = 0.2, so 5 on the diagonal.
glm::mat3 InverseInertiaOf(const WorldShape& s, float mass) {
    // A vanishing inertia becomes an inverse of zero: the body does not turn about that axis,
    // where a division would give infinity.
    auto safe = [](float i) { return i > 1e-9f ? 1.f / i : 0.f; };
    switch (s.type) {
    case ShapeType::Sphere:
        return glm::mat3(safe(0.4f * mass * s.radius * s.radius));
    case ShapeType::Box: {
        // With half extents the usual mass / 12 over full edges becomes mass / 3. A unit cube of
        // mass 1 has squares of 0.25, so inertia 0.5 / 3 = 1/6 and an inverse of 6.
        Vec3 h2 = s.halfExtents * s.halfExtents;
        Vec3 inertia = mass / 3.f * Vec3(h2.y + h2.z, h2.x + h2.z, h2.x + h2.y);
        glm::mat3 r = glm::mat3_cast(s.rotation);
        glm::mat3 d(0.f);
        d[0][0] = safe(inertia.x);
        d[1][1] = safe(inertia.y);
        d[2][2] = safe(inertia.z);
        // The diagonal holds in the box's own axes; turning it by r on both sides expresses it in
        // world axes.
        return r * d * glm::transpose(r);
    }
    case ShapeType::Capsule: {
        float r2 = s.radius * s.radius;
        // The capsule is approximated by a solid cylinder that counts half of each cap's length.
        // With radius 0.5, half segment 0.5 and mass 1 the length is 1.5, the axial inertia 0.125
        // and the one across 0.25.
        float length = 2.f * s.halfSegment + s.radius;
        float axial = 0.5f * mass * r2;
        float across = mass * (3.f * r2 + length * length) / 12.f;
        glm::mat3 aa = glm::outerProduct(s.axis, s.axis);
        // aa projects onto the axis and 1 - aa onto the plane across it, so each part gets its own
        // inverse inertia. This needs s.axis to be of unit length.
        return safe(across) * (glm::mat3(1.f) - aa) + safe(axial) * aa;
    }
    }
    return glm::mat3(0.f);
}

} // namespace

PhysicsWorld::~PhysicsWorld() {
    ReleaseAll();
}

// Clears the back pointers before the lists, so that no collider or body goes on pointing at a
// world that is gone or uninstalled. No trigger handler is called for pairs that were touching.
void PhysicsWorld::ReleaseAll() {
    for (Collider* c : colliders) {
        c->world = nullptr;
        c->worldIndex = -1;
    }
    for (Rigidbody* b : bodies) {
        b->world = nullptr;
        b->worldIndex = -1;
    }
    colliders.clear();
    bodies.clear();
    candidates.clear();
    touchingCount = 0;
    // The kept body order and the body each collider caches are tied to this count; raising it
    // makes them be worked out again.
    ++bodyGeneration;
}

// Takes in whatever is already active in the engine. Register ignores an object this world already
// holds, so one that got in earlier is not listed twice.
void PhysicsWorld::Install(Engine& e) {
    engine = &e;
    newCandidates.reserve(64);
    e.AddModule(*this);
    for (Rigidbody* b : e.FindAllOfType<Rigidbody>()) {
        if (b->IsActiveAndEnabled()) {
            Register(*b);
        }
    }
    for (Collider* c : e.FindAllOfType<Collider>()) {
        if (c->IsActiveAndEnabled()) {
            Register(*c);
        }
    }
}

// The module is removed first, so that the engine stops stepping this world before its lists are
// emptied.
void PhysicsWorld::Uninstall(Engine& e) {
    e.RemoveModule(*this);
    ReleaseAll();
    engine = nullptr;
}

// A collider belongs to one world at a time: joining this one takes it out of the other.
// worldIndex is its slot in colliders and must stay in step with it.
void PhysicsWorld::Register(Collider& c) {
    if (c.world == this) {
        return;
    }
    if (c.world) {
        c.world->Unregister(c);
    }
    c.world = this;
    c.worldIndex = static_cast<int>(colliders.size());
    colliders.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.world != this) {
        return;
    }
    // The last collider fills the gap, so removal does not shift the rest. With five colliders,
    // removing slot 1 moves the one from slot 4 there. If c is itself the last, it is assigned to
    // itself, which is why its own index is reset only afterwards.
    auto index = static_cast<size_t>(c.worldIndex);
    colliders[index] = colliders.back();
    colliders[index]->worldIndex = c.worldIndex;
    colliders.pop_back();
    c.world = nullptr;
    c.worldIndex = -1;
    // Candidates hold raw pointers that the next trigger pass reads, so pairs with c must go now,
    // and the touching count with them. The erase keeps the remaining pairs in key order, which
    // the merge in FindTriggerEntries relies on.
    std::erase_if(candidates, [&](const CandidatePair& pair) {
        const bool gone = pair.first == &c || pair.second == &c;
        touchingCount -= gone && pair.touching ? 1 : 0;
        return gone;
    });
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b.world == this) {
        return;
    }
    if (b.world) {
        b.world->Unregister(b);
    }
    b.world = this;
    b.worldIndex = static_cast<int>(bodies.size());
    // Starting from the present switches keeps the first step from taking them for a change. With
    // no written pose yet, that step has nothing to compare against and sends the body through the
    // full preparation even when it is kinematic and at rest.
    b.lastKinematic = b.isKinematic;
    b.lastUseGravity = b.useGravity;
    b.hasWrittenPose = false;
    bodies.push_back(&b);
    ++bodyGeneration;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (b.world != this) {
        return;
    }
    auto index = static_cast<size_t>(b.worldIndex);
    bodies[index] = bodies.back();
    bodies[index]->worldIndex = b.worldIndex;
    bodies.pop_back();
    b.world = nullptr;
    b.worldIndex = -1;
    b.solverIndex = -1;
    // The swap above changed which body an index means, so the kept order must not be reused even
    // if the number of bodies ends up the same.
    ++bodyGeneration;
}

void PhysicsWorld::OnPhysicsStep(Engine& e, float dt) {
    (void)e;
    Step(dt);
}

void PhysicsWorld::Step(float dt) {
    // Moves are turned into velocities by dividing by dt. Returning here also leaves queued forces
    // and moves waiting for the next real step.
    if (dt <= 0.f) {
        return;
    }
    // The order matters: BuildProxies reads the solver indices set here and sums the shape centers
    // that ComputeMassProperties divides, and ApplyForces needs the inertia from there and sets
    // the margins FindContacts searches with.
    PrepareBodies(dt);
    BuildProxies();
    ComputeMassProperties();
    ApplyForces(dt);
    FindContacts();
    if (!contacts.empty()) {
        PrepareContacts(contacts, solverBodies, dt, settings.solver);
        SolveContacts(contacts, solverBodies, settings.solver);
    }
    Integrate(dt);
    FindTriggerEntries();
    DispatchTriggerEntries();
}

// --- Bodies ----------------------------------------------------------------------------------

void PhysicsWorld::PrepareBodies(float dt) {
    // Parents first: a parent's move carries its children, so theirs must be read after it.
    bodyDepths.resize(bodies.size());
    // Rebuilds the solver bodies from the transforms and applies queued moves. Bodies get a solver
    // index in the order they are visited, not their index in the world.
    solverBodies.clear();
    std::vector<int>& depths = bodyDepths;
    for (size_t i = 0; i < bodies.size(); ++i) {
        depths[i] = HierarchyDepth(bodies[i]->GetTransform());
    }
    // Ordered by depth, then by index; the order of the last step stands while the bodies and
    // their depths keep it, which is nearly always.
    auto before = [&](int a, int b) {
        const int da = depths[static_cast<size_t>(a)], db = depths[static_cast<size_t>(b)];
        return da != db ? da < db : a < b;
    };
    // Checking neighbours is enough to prove the whole order and costs one pass. A changed
    // generation is refused outright, because the kept indices may then name other bodies.
    bool ordered = bodyOrder.size() == bodies.size() && bodyOrderGeneration == bodyGeneration;
    for (size_t i = 1; ordered && i < bodyOrder.size(); ++i) {
        ordered = before(bodyOrder[i - 1], bodyOrder[i]);
    }
    if (!ordered) {
        bodyOrder.resize(bodies.size());
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodyOrder[i] = static_cast<int>(i);
        }
        std::sort(bodyOrder.begin(), bodyOrder.end(), before);
        bodyOrderGeneration = bodyGeneration;
    }

    for (int index : bodyOrder) {
        Rigidbody& rb = *bodies[static_cast<size_t>(index)];
        Transform& t = rb.GetTransform();
        // The short way out needs a kinematic body with no queued move, no switch flipped since
        // the last step and a known pose to compare with. A body that has just turned kinematic
        // therefore goes the long way once.
        if (rb.isKinematic && rb.lastKinematic && rb.lastUseGravity == rb.useGravity && rb.hasWrittenPose &&
            !rb.pendingPosition && !rb.pendingRotation) {
            const Vec3 position = t.Position();
            const Quat rotation = t.Rotation();
            if (!Moved(position, rb.writtenPosition, rotation, rb.writtenRotation)) {
                // A kinematic body standing still pushes nothing and nothing pushes it: to the
                // solver it is part of the static world, and it costs nothing there (a pile of
                // bins at rest, however many).
                rb.solverIndex = -1;
                // The pose is stored even when it differs within the tolerance, so the comparison
                // is with the last step and small differences do not add up.
                rb.writtenPosition = position;
                rb.writtenRotation = rotation;
                // Forces queued on a kinematic body are dropped here; kept, they would all act at
                // once when it turned dynamic.
                rb.pendingAcceleration = rb.pendingVelocityChange = Vec3(0.f);
                rb.pendingTorque = rb.pendingAngularImpulse = Vec3(0.f);
                rb.pendingAngularAcceleration = rb.pendingAngularVelocityChange = Vec3(0.f);
                continue;
            }
        }
        rb.solverIndex = static_cast<int>(solverBodies.size());
        SolverBody& sb = solverBodies.emplace_back(); // built in place: it is large
        sb.body = &rb;
        sb.depth = depths[static_cast<size_t>(index)];
        sb.position = t.Position();
        sb.rotation = t.Rotation();
        if (rb.hasWrittenPose && Moved(sb.position, rb.writtenPosition, sb.rotation, rb.writtenRotation)) {
            rb.WakeUp(); // something other than the physics moved it
        }
        if (rb.lastKinematic != rb.isKinematic || rb.lastUseGravity != rb.useGravity) {
            rb.WakeUp();
            rb.lastKinematic = rb.isKinematic;
            rb.lastUseGravity = rb.useGravity;
        }
        sb.dynamic = !rb.isKinematic;
        Vec3 moveVelocity{0.f};
        Vec3 moveAngularVelocity{0.f};
        bool moved = false;
        // The move is spread over the step as a speed: 0.1 units in 0.02 s is 5 units per second,
        // which a kinematic body passes on to what it touches. A dynamic body is put at the target
        // but keeps its own velocity.
        if (rb.pendingPosition) {
            moveVelocity = (*rb.pendingPosition - sb.position) / dt;
            sb.position = *rb.pendingPosition;
            rb.pendingPosition.reset();
            moved = true;
        }
        if (rb.pendingRotation) {
            moveAngularVelocity = AngularVelocityBetween(sb.rotation, *rb.pendingRotation, dt);
            sb.rotation = *rb.pendingRotation;
            rb.pendingRotation.reset();
            moved = true;
        }
        if (moved) {
            // Written now, so that deeper bodies later in this loop and the shapes in BuildProxies
            // are read from the new pose.
            t.SetPositionAndRotation(sb.position, sb.rotation);
        }
        if (sb.dynamic) {
            sb.awake = !rb.sleeping;
            // The floor keeps a zero or negative mass from dividing by zero. A sleeping body gets
            // an inverse mass of zero, so impulses cannot move it unless FindContacts wakes it.
            sb.inverseMass = sb.awake ? 1.f / std::max(rb.mass, 1e-6f) : 0.f;
            sb.velocity = sb.awake ? rb.velocity : Vec3(0.f);
            sb.angularVelocity = sb.awake ? rb.angularVelocity : Vec3(0.f);
        } else {
            // Kinematic: pushes with the speed of its move, and nothing pushes it.
            sb.velocity = moveVelocity;
            sb.angularVelocity = moveAngularVelocity;
            // A move to the pose the body already has does not count as moving, so it does not
            // widen the margin or start a contact search.
            sb.moving = moved && (glm::length(moveVelocity) > 0.f || glm::length(moveAngularVelocity) > 0.f);
            rb.pendingAcceleration = rb.pendingVelocityChange = Vec3(0.f);
            rb.pendingTorque = rb.pendingAngularImpulse = Vec3(0.f);
            rb.pendingAngularAcceleration = rb.pendingAngularVelocityChange = Vec3(0.f);
        }
    }
}

// Makes one proxy for each collider that takes part in this step and gathers the shape data of
// each solver body.
void PhysicsWorld::BuildProxies() {
    proxies.clear();
    for (Collider* c : colliders) {
        Rigidbody* rb = c->AttachedRigidbody();
        // Turning detectCollisions off removes the body's colliders from the step altogether,
        // triggers included.
        if (rb && (!rb->detectCollisions || rb->world != this)) {
            if (!rb->detectCollisions) {
                continue;
            }
            rb = nullptr; // its body is not simulated here: treat the collider as static
        }
        Proxy p;
        p.collider = c;
        // A kinematic body at rest has solver index -1, like static colliders, but rigidbody stays
        // set. That is how trigger and margin rules still tell it from the static world.
        p.body = rb ? rb->solverIndex : -1;
        p.rigidbody = rb;
        p.trigger = c->isTrigger;
        // A trigger's shape stays null here and is worked out later, if it lands in a candidate
        // pair.
        if (!p.trigger) {
            // CurrentShape refreshes the bounds as well, so it must come before their address is
            // used. Both pointers lead into the collider, and a later refresh shows through them.
            p.shape = &c->CurrentShape();
            p.bounds = &c->shapeBounds;
        }
        if (p.body >= 0 && !p.trigger) {
            SolverBody& sb = solverBodies[static_cast<size_t>(p.body)];
            sb.centerSum += p.shape->center;
            // The first solid shape of a body alone decides its inertia. The proxy has not been
            // added yet, so the present size is the index it will get.
            if (sb.solidShapes++ == 0) {
                sb.inertiaShape = static_cast<int>(proxies.size());
            }
        }
        proxies.push_back(p);
    }
}

void PhysicsWorld::ComputeMassProperties() {
    for (SolverBody& sb : solverBodies) {
        // The center of mass is the plain average of the shape centers, regardless of their size:
        // shapes centered at x = 0 and x = 2 give x = 1.
        sb.centerOfMass =
            sb.solidShapes > 0 ? sb.centerSum / static_cast<float>(sb.solidShapes) : sb.position;
        if (!sb.dynamic) {
            continue; // only a simulated body is moved about its center of mass
        }
        // Kept in the body's own frame, so that Integrate can find the origin again from the moved
        // and turned center.
        sb.localCenterOfMass = glm::inverse(sb.rotation) * (sb.centerOfMass - sb.position);
        // A sleeping body keeps a zero inverse inertia; the wake step in FindContacts fills it in
        // if it is needed.
        if (!sb.awake) {
            continue;
        }
        float mass = std::max(sb.body->mass, 1e-6f);
        if (sb.inertiaShape >= 0) {
            // The whole mass is put on that one shape and taken about its center, even when the
            // body has several shapes.
            sb.inverseInertia = InverseInertiaOf(*proxies[static_cast<size_t>(sb.inertiaShape)].shape, mass);
        } else {
            // A body without solid shapes, one with triggers only for instance, still needs some
            // inertia to answer a torque.
            WorldShape unit;
            unit.radius = 0.5f;
            sb.inverseInertia = InverseInertiaOf(unit, mass);
        }
    }
}

void PhysicsWorld::ApplyForces(float dt) {
    for (SolverBody& sb : solverBodies) {
        Rigidbody& rb = *sb.body;
        if (sb.dynamic && sb.awake) {
            // Accelerations are scaled by dt, while velocity changes below go in whole. Torques
            // and angular impulses pass through the inverse inertia; angular accelerations and
            // angular velocity changes skip it.
            Vec3 acceleration = rb.pendingAcceleration + (rb.useGravity ? settings.gravity : Vec3(0.f));
            sb.velocity += acceleration * dt + rb.pendingVelocityChange;
            sb.angularVelocity += sb.inverseInertia * (rb.pendingTorque * dt + rb.pendingAngularImpulse) +
                                  rb.pendingAngularAcceleration * dt + rb.pendingAngularVelocityChange;
            // Dividing instead of multiplying by 1 - drag * dt means even a huge drag cannot
            // reverse the motion. At drag 1 and dt 0.02 a speed of 10 becomes 9.80; at drag 100 it
            // becomes 3.33.
            sb.velocity /= 1.f + std::max(rb.drag, 0.f) * dt;
            sb.angularVelocity /= 1.f + std::max(rb.angularDrag, 0.f) * dt;
        }
        // Cleared for sleeping and kinematic bodies too, so that a queued force lasts one step at
        // most.
        rb.pendingAcceleration = rb.pendingVelocityChange = Vec3(0.f);
        rb.pendingTorque = rb.pendingAngularImpulse = Vec3(0.f);
        rb.pendingAngularAcceleration = rb.pendingAngularVelocityChange = Vec3(0.f);

        sb.margin = settings.contactMargin;
        bool continuous = rb.collisionDetectionMode != CollisionDetectionMode::Discrete;
        if ((sb.dynamic && sb.awake && continuous) || sb.moving) {
            // Looking as far ahead as the body travels this step finds a thin obstacle before it
            // is passed: at speed 20 and dt 0.02 the margin grows by 0.4. The speed already
            // includes this step's forces.
            sb.margin += glm::length(sb.velocity) * dt;
        }
    }
}

// --- Contacts --------------------------------------------------------------------------------

bool PhysicsWorld::ShouldCollide(const Proxy& p, const Proxy& q) {
    if (p.rigidbody == q.rigidbody) {
        return false; // two colliders of one body, or two static colliders
    }
    if (p.rigidbody && q.rigidbody) {
        const Transform& ta = p.rigidbody->GetTransform();
        const Transform& tb = q.rigidbody->GetTransform();
        // Stand-in for joints: a body and the bodies below it (bones of one figure) never collide.
        if (ta.IsChildOf(tb) || tb.IsChildOf(ta)) {
            return false;
        }
    }
    return true;
}

// Works in two passes: pairs are filtered first and may wake sleepers, then contacts are made.
// Whether a body counts as static depends on all the waking being done.
void PhysicsWorld::FindContacts() {
    contacts.clear();
    bool anyActive = false;
    for (const SolverBody& sb : solverBodies) {
        // With nothing awake or moving, the contact list stays empty and Step leaves out the
        // solver.
        anyActive = anyActive || (sb.dynamic && sb.awake) || sb.moving;
    }
    if (!anyActive) {
        return;
    }
    auto isAwake = [&](int i) {
        return i >= 0 && solverBodies[static_cast<size_t>(i)].dynamic &&
               solverBodies[static_cast<size_t>(i)].awake;
    };
    auto isAsleep = [&](int i) {
        return i >= 0 && solverBodies[static_cast<size_t>(i)].dynamic &&
               !solverBodies[static_cast<size_t>(i)].awake;
    };
    auto speedOf = [&](int i) {
        if (i < 0) {
            return 0.f;
        }
        // Speed before this step's gravity, which every resting body gains and loses again.
        const SolverBody& sb = solverBodies[static_cast<size_t>(i)];
        Vec3 v = sb.dynamic ? sb.body->Velocity() : sb.velocity;
        Vec3 w = sb.dynamic ? sb.body->AngularVelocity() : sb.angularVelocity;
        // Spin counts as the speed of a point half a unit from the axis, whatever the body's real
        // size.
        return glm::length(v) + glm::length(w) * 0.5f;
    };
    // A body the solver leaves out as standing still keeps the margin every body has.
    auto marginOf = [&](const Proxy& p) {
        return p.body >= 0 ? solverBodies[static_cast<size_t>(p.body)].margin
                           : (p.rigidbody ? settings.contactMargin : 0.f);
    };

    solidProxies.clear();
    boxes.clear();
    for (size_t i = 0; i < proxies.size(); ++i) {
        const Proxy& p = proxies[i];
        if (!p.trigger) {
            solidProxies.push_back(static_cast<int>(i));
            // Box i belongs to solidProxies[i], so the pairs found are positions in that list and
            // are mapped back to proxies below. Each box grows by its own margin, matching the sum
            // of both given to Collide.
            boxes.push_back(p.bounds->Expanded(marginOf(p)));
        }
    }
    broadPhase.FindPairs(boxes, pairs);

    // A fast body wakes the sleeping bodies it reaches; a slow one leans on them as if they were static.
    auto wake = [&](int i) {
        SolverBody& sb = solverBodies[static_cast<size_t>(i)];
        sb.awake = true;
        sb.body->WakeUp();
        // Mass and inertia were left at zero while the body slept and are needed by the solver
        // now. Forces were applied before this, so a woken body feels gravity from the next step
        // on.
        sb.inverseMass = 1.f / std::max(sb.body->mass, 1e-6f);
        if (sb.inertiaShape >= 0) {
            sb.inverseInertia =
                InverseInertiaOf(*proxies[static_cast<size_t>(sb.inertiaShape)].shape, sb.body->mass);
        }
    };
    // Set above the sleep threshold, so that a body almost slow enough to sleep does not keep
    // waking its neighbours.
    const float wakeSpeed = 2.f * settings.sleepLinearSpeed;
    contactPairs.clear();
    for (auto [i, j] : pairs) {
        int pi = solidProxies[static_cast<size_t>(i)];
        int pj = solidProxies[static_cast<size_t>(j)];
        int a = proxies[static_cast<size_t>(pi)].body;
        int b = proxies[static_cast<size_t>(pj)].body;
        bool movingA = isAwake(a) || (a >= 0 && solverBodies[static_cast<size_t>(a)].moving);
        bool movingB = isAwake(b) || (b >= 0 && solverBodies[static_cast<size_t>(b)].moving);
        if (!(movingA || movingB) ||
            !ShouldCollide(proxies[static_cast<size_t>(pi)], proxies[static_cast<size_t>(pj)])) {
            continue;
        }
        if (isAsleep(a) && speedOf(b) > wakeSpeed) {
            wake(a);
        }
        if (isAsleep(b) && speedOf(a) > wakeSpeed) {
            wake(b);
        }
        if (!isAwake(a) && !isAwake(b)) {
            continue; // a kinematic body against a static or sleeping one
        }
        contactPairs.emplace_back(pi, pj);
    }

    auto addContacts = [&](const ContactSet& set, int a, int b, float friction, float restitution) {
        // A sleeping body a slow neighbour leans on stays put: the solver sees it as static.
        if (isAsleep(a)) {
            a = -1;
        }
        if (isAsleep(b)) {
            b = -1;
        }
        for (int k = 0; k < set.count; ++k) {
            SolverContact c;
            c.a = a;
            c.b = b;
            c.ra = set.points[k].point; // turned into a lever arm by PrepareContacts
            c.normal = set.points[k].normal;
            c.separation = set.points[k].separation;
            c.friction = friction;
            c.restitution = restitution;
            contacts.push_back(c);
        }
    };
    for (auto [pi, pj] : contactPairs) {
        const Proxy& p = proxies[static_cast<size_t>(pi)];
        const Proxy& q = proxies[static_cast<size_t>(pj)];
        ContactSet set;
        if (Collide(*p.shape, *q.shape, marginOf(p) + marginOf(q), set)) {
            // Both materials count equally: frictions of 0.6 and 0.2 give 0.4.
            addContacts(set, p.body, q.body, 0.5f * (p.collider->friction + q.collider->friction),
                        0.5f * (p.collider->bounciness + q.collider->bounciness));
        }
    }
    if (settings.groundEnabled) {
        // The ground has no box in the broad phase, so each solid proxy of an awake body is tested
        // against it directly, including bodies woken above.
        for (int pi : solidProxies) {
            const Proxy& p = proxies[static_cast<size_t>(pi)];
            if (!isAwake(p.body)) {
                continue;
            }
            ContactSet set;
            if (CollideGround(*p.shape, settings.groundHeight, marginOf(p), set)) {
                // The ground goes in as side a because contact normals run from a to b.
                addContacts(set, -1, p.body, 0.5f * (p.collider->friction + settings.groundFriction),
                            0.5f * (p.collider->bounciness + settings.groundBounciness));
            }
        }
    }
}

// --- Moving ----------------------------------------------------------------------------------

void PhysicsWorld::Integrate(float dt) {
    for (SolverBody& sb : solverBodies) {
        Rigidbody& rb = *sb.body;
        Transform& t = rb.GetTransform();
        if (sb.dynamic && rb.hasWrittenPose && sb.depth > 0) {
            // A sleeping body keeps its world pose when a simulated parent moves: the physics owns it.
            if (Moved(t.Position(), rb.writtenPosition, t.Rotation(), rb.writtenRotation)) {
                t.SetPositionAndRotation(rb.writtenPosition, rb.writtenRotation);
            }
        }
        // Kinematic and sleeping bodies are not moved here, but the pose they hold is recorded so
        // that the next PrepareBodies can notice a change made elsewhere.
        if (!sb.dynamic || !sb.awake) {
            rb.writtenPosition = t.Position();
            rb.writtenRotation = t.Rotation();
            rb.hasWrittenPose = true;
            continue;
        }
        float spin = glm::length(sb.angularVelocity);
        if (spin > rb.maxAngularVelocity && spin > 0.f) {
            // Scaling the vector keeps the axis and shortens the spin: with a limit of 7, a spin
            // of 14 is halved.
            sb.angularVelocity *= rb.maxAngularVelocity / spin;
        }
        // The bias velocities shift the pose to undo overlap but are left out of the velocities
        // stored below, so the push does not live on as motion.
        Vec3 w = sb.angularVelocity + sb.biasAngularVelocity;
        sb.centerOfMass += (sb.velocity + sb.biasVelocity) * dt;
        Quat spinQ(0.f, w.x, w.y, w.z);
        // A first-order step that leaves the quaternion slightly too long, hence the normalize.
        // From identity, 2 radians per second over 0.02 s adds 0.02 to one component, a turn of
        // about 0.04 radians.
        sb.rotation = glm::normalize(sb.rotation + spinQ * sb.rotation * (0.5f * dt));
        // The body turns about its center of mass, so the origin is derived from the center and
        // not moved by itself.
        sb.position = sb.centerOfMass - sb.rotation * sb.localCenterOfMass;
        t.SetPositionAndRotation(sb.position, sb.rotation);
        // Read back from the transform, not copied from sb: storing the pose under a parent may
        // round it, and the next comparison reads the transform again.
        rb.writtenPosition = t.Position();
        rb.writtenRotation = t.Rotation();
        rb.hasWrittenPose = true;
        rb.velocity = sb.velocity;
        rb.angularVelocity = sb.angularVelocity;

        bool still = glm::length(sb.velocity) < settings.sleepLinearSpeed &&
                     glm::length(sb.angularVelocity) < settings.sleepAngularSpeed;
        // Stillness must be unbroken, since one faster step restarts the timer. With a timeToSleep
        // of 0.5 and steps of 0.02 s, a body falls asleep after about 25 still steps.
        rb.sleepTimer = still ? rb.sleepTimer + dt : 0.f;
        if (rb.sleepTimer >= settings.timeToSleep) {
            rb.Sleep();
        }
    }
    // Solid shapes of the bodies that moved follow them (in place) before triggers are looked for.
    for (Proxy& p : proxies) {
        if (p.shape && p.body >= 0 && solverBodies[static_cast<size_t>(p.body)].dynamic &&
            solverBodies[static_cast<size_t>(p.body)].awake) {
            (void)p.collider->CurrentShape();
        }
    }
}

// --- Triggers --------------------------------------------------------------------------------

void PhysicsWorld::FindTriggerEntries() {
    // Pairs are looked for among the colliders' turn bounds, which an object turning in place
    // keeps: only colliders whose turn bounds, body or trigger switch changed are swept against
    // the others, and the pairs found at the last step between the rest are kept as they were.
    // A kept pair is tested again only when one of its shapes changed; shapes are computed only
    // for colliders in pairs, so what stands (or spins) far from everything costs one check a step.
    ++triggerStep;
    boxes.clear();
    movingProxies.clear();
    // The broad phase may reuse its order only if each index still means the same collider. The
    // size is compared before the resize below hides a difference.
    bool sameBoxes = triggerColliders.size() == proxies.size();
    if (triggerColliders.capacity() < proxies.size()) {
        triggerColliders.reserve(2 * proxies.size() + 32);
    }
    triggerColliders.resize(proxies.size());
    for (size_t i = 0; i < proxies.size(); ++i) {
        const Proxy& p = proxies[i];
        Collider& c = *p.collider;
        sameBoxes = sameBoxes && triggerColliders[i] == &c;
        triggerColliders[i] = &c;
        const Rigidbody* body = p.rigidbody;
        // Called for each proxy in each step, since it also updates the turn bounds pushed below
        // and the turnKeyChanged flag that ShapeChangedThisStep reads.
        const bool boundsChanged = c.RefreshTurnBounds();
        // A collider that missed the last step counts as changed, because the pairs kept from then
        // know nothing of it.
        const bool same = c.triggerStep + 1 == triggerStep && c.triggerBody == body &&
                          c.triggerFlag == p.trigger && !boundsChanged;
        c.triggerRegrown = !same;
        c.triggerStep = triggerStep;
        c.triggerBody = body;
        c.triggerFlag = p.trigger;
        boxes.push_back(c.TurnBounds());
        movingProxies.push_back(same ? 0 : 1);
    }
    triggerBroadPhase.FindPairsOfMoving(boxes, movingProxies, sameBoxes, pairs);
    newCandidates.clear();
    for (auto [i, j] : pairs) {
        const Proxy& p = proxies[static_cast<size_t>(i)];
        const Proxy& q = proxies[static_cast<size_t>(j)];
        // An entry needs a trigger on one side and a body on at least one, and the two must not
        // share a body. A pair refused here comes up again if either side's trigger switch or body
        // changes, since that marks it as changed.
        if (!(p.trigger || q.trigger) || (!p.rigidbody && !q.rigidbody) || p.rigidbody == q.rigidbody) {
            continue;
        }
        uint64_t x = p.collider->InstanceId();
        uint64_t y = q.collider->InstanceId();
        // The smaller id goes first, so a pair has one key whichever way round it is found: ids 7
        // and 4 give (4, 7).
        if (x < y) {
            newCandidates.push_back({{x, y}, p.collider, q.collider});
        } else {
            newCandidates.push_back({{y, x}, q.collider, p.collider});
        }
    }
    std::sort(newCandidates.begin(), newCandidates.end());
    // Kept pairs come in key order, and none of them is among the new ones: those have a side that
    // changed, kept ones none.
    // Both lists grow together, with room to spare, so that a pair more than ever before does not
    // allocate in the middle of play.
    const size_t most = candidates.size() + newCandidates.size();
    if (nowCandidates.capacity() < most || candidates.capacity() < most) {
        nowCandidates.reserve(4 * most + 1024);
        candidates.reserve(4 * most + 1024);
    }
    nowCandidates.clear();
    auto fresh = newCandidates.begin();
    for (const CandidatePair& pair : candidates) {
        const Collider* a = pair.first;
        const Collider* b = pair.second;
        // A pair with a changed side is dropped, as the sweep above has found it afresh if the
        // bounds still overlap.
        if (!(a->world == this && b->world == this && a->triggerStep == triggerStep &&
              b->triggerStep == triggerStep && !a->triggerRegrown && !b->triggerRegrown)) {
            continue;
        }
        // New pairs with smaller keys go in before each kept one, so the merged list stays sorted
        // without another sort.
        for (; fresh != newCandidates.end() && fresh->key < pair.key; ++fresh) {
            nowCandidates.push_back(*fresh);
        }
        nowCandidates.push_back(pair);
    }
    nowCandidates.insert(nowCandidates.end(), fresh, newCandidates.end());

    // Pairs touching now that were not touching after the last step are entries.
    entries.clear();
    touchingCount = 0;
    auto before = candidates.begin();
    for (CandidatePair& pair : nowCandidates) {
        // Both lists are sorted, so one forward walk finds each pair's earlier state. With old
        // keys (1,4), (2,3) and present keys (1,5), (2,3), the first stops at (2,3) and is
        // unknown, and the second matches it.
        while (before != candidates.end() && before->key < pair.key) {
            ++before;
        }
        const bool known = before != candidates.end() && before->key == pair.key;
        const bool wasTouching = known && before->touching;
        Collider& a = *pair.first;
        Collider& b = *pair.second;
        // Both sides are asked before the test, without short-circuiting, so that each collider's
        // record is brought up to this step.
        const bool changedA = ShapeChangedThisStep(a);
        const bool changedB = ShapeChangedThisStep(b);
        pair.touching =
            known && !changedA && !changedB ? wasTouching : Overlap(a.CurrentShape(), b.CurrentShape());
        // Only the change from apart to touching is reported. Entries hold Ref, because handlers
        // may destroy colliders before their turn comes.
        if (pair.touching && !wasTouching) {
            entries.emplace_back(Ref<Collider>(a), Ref<Collider>(b));
        }
        touchingCount += pair.touching ? 1 : 0;
    }
    candidates.swap(nowCandidates);
}

// Works out the answer once per collider and step, then repeats it for the other pairs the
// collider is in.
bool PhysicsWorld::ShapeChangedThisStep(Collider& c) {
    if (c.triggerShapeStep != triggerStep) {
        // Looked at last step, and nothing its shape is made of has changed since, its own
        // rotation included: the shape is the same without being made again.
        const Quat rotation = c.GetTransform().LocalRotation();
        const bool still = c.triggerShapeStep + 1 == triggerStep && !c.turnKeyChanged &&
                           std::memcmp(&rotation, &c.triggerLocalRotation, sizeof rotation) == 0;
        if (!still) {
            (void)c.CurrentShape();
        }
        // Without a look at the last step there is no shape count to compare with, so the shape is
        // taken as changed.
        c.triggerShapeChanged =
            !still && (c.triggerShapeStep + 1 != triggerStep || c.shapeChanges != c.triggerShapeChanges);
        c.triggerShapeChanges = c.shapeChanges;
        c.triggerLocalRotation = rotation;
        c.triggerShapeStep = triggerStep;
    }
    // Changed turn bounds, body or trigger switch force a new overlap test even if the shape
    // itself is the same.
    return c.triggerShapeChanged || c.triggerRegrown;
}

void PhysicsWorld::NotifyObject(SceneObject& object, const Ref<Collider>& other) {
    Ref<SceneObject> target(object);
    // Index loop with checks: a handler may add, disable or destroy components, or the objects.
    for (int i = 0;; ++i) {
        // Both references are read again on each round, since the last handler may have destroyed
        // either. A component added at the end of the list by a handler is reached too.
        SceneObject* o = target.Get();
        Collider* x = other.Get();
        if (!o || !x || i >= o->ComponentCount()) {
            return;
        }
        Component& c = o->GetComponentAt(i);
        if (c.IsActiveAndEnabled()) {
            Guard("OnTriggerEnter", [&] { c.OnTriggerEnter(*x); });
        }
    }
}

void PhysicsWorld::DispatchTriggerEntries() {
    if (entries.empty()) {
        return;
    }
    // Handlers may register and unregister colliders; the entries to report are fixed before they run.
    auto pending = std::move(entries);
    entries.clear();
    for (auto& [refA, refB] : pending) {
        Collider* a = refA.Get();
        Collider* b = refB.Get();
        // Checked as each entry comes up, because handlers of earlier entries may have disabled or
        // destroyed either collider.
        if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) {
            continue; // one side went away before its entry could be reported
        }
        Ref<SceneObject> bodyObjectA;
        Ref<SceneObject> bodyObjectB;
        // The body's object is told as well, but only if it is not the collider's own object,
        // which would otherwise hear twice. Both bodies are looked up before any handler for this
        // entry can change the hierarchy.
        if (Rigidbody* rb = a->AttachedRigidbody(); rb && &rb->GetSceneObject() != &a->GetSceneObject()) {
            bodyObjectA = Ref<SceneObject>(rb->GetSceneObject());
        }
        if (Rigidbody* rb = b->AttachedRigidbody(); rb && &rb->GetSceneObject() != &b->GetSceneObject()) {
            bodyObjectB = Ref<SceneObject>(rb->GetSceneObject());
        }
        Ref<SceneObject> objectA(a->GetSceneObject());
        Ref<SceneObject> objectB(b->GetSceneObject());
        // One entry makes up to four rounds of calls: each side's own object, then its body's
        // object, always handing over the other side's collider.
        if (objectA) {
            NotifyObject(*objectA, refB);
        }
        if (bodyObjectA && refA) {
            NotifyObject(*bodyObjectA, refB);
        }
        if (objectB && refA) {
            NotifyObject(*objectB, refA);
        }
        if (bodyObjectB && refB) {
            NotifyObject(*bodyObjectB, refA);
        }
    }
    if (entries.empty()) {
        entries.swap(pending); // keep the capacity
        entries.clear();
    }
}

} // namespace Engine
