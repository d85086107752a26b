// The physics of one engine: owns the fixed step that moves rigid bodies, resolves their contacts
// with each other, with static colliders and with the ground plane, and reports trigger entries.
//
// Install it on the engine (PhysicsWorld::Install), which adds it as a module and takes in the
// colliders and bodies that already exist; colliders and bodies enabled later register themselves.
// One step, run by the engine after the FixedUpdate hooks:
//   1. each body's pose is read from its transform; pending moves, forces and gravity are applied
//   2. contacts are found (sweep-and-prune, then exact shapes) and solved; dynamic bodies move and
//      their transforms are written; bodies at rest fall asleep
//   3. trigger pairs are found among all colliders; a pair that started overlapping this step calls
//      OnTriggerEnter(other) on the active, enabled components of both objects (and of the objects
//      of their rigid bodies, when those differ), once per entry.
// A trigger pair needs at least one trigger and at least one collider with a rigid body; two
// colliders of the same body never pair. Joints are not simulated: bodies whose objects are parent
// and child do not collide with each other, so the bones of a limp figure can overlap at the joints.
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactSolver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

struct PhysicsSettings {
    Vec3 gravity{0.f, -9.81f, 0.f};
    bool groundEnabled = true;
    float groundHeight = 0.f;
    float groundFriction = 0.6f;
    float groundBounciness = 0.f;
    // How far apart two shapes may be and still get a (speculative) contact, so that resting bodies
    // keep touching from one step to the next.
    float contactMargin = 0.02f;
    // A dynamic body slower than these for timeToSleep seconds sleeps.
    float sleepLinearSpeed = 0.08f;
    float sleepAngularSpeed = 0.1f;
    float timeToSleep = 0.5f;
    SolverSettings solver;
};

class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld() = default;
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsSettings settings;

    // Adds the world to the engine and registers the enabled colliders and bodies already there.
    void Install(Engine& engine);
    // Removes it from the engine; every collider and body lets go of it.
    void Uninstall(Engine& engine);

    void OnPhysicsStep(Engine& engine, float dt) override;
    // One physics step of dt seconds (what OnPhysicsStep runs).
    void Step(float dt);

    Vec3 Gravity() const { return settings.gravity; }
    void SetGravity(const Vec3& g) { settings.gravity = g; }
    bool GroundEnabled() const { return settings.groundEnabled; }
    void SetGroundEnabled(bool enabled) { settings.groundEnabled = enabled; }

    int ColliderCount() const { return static_cast<int>(colliders.size()); }
    int BodyCount() const { return static_cast<int>(bodies.size()); }
    // Trigger pairs overlapping after the last step.
    int TriggerPairCount() const { return touchingCount; }

    // Called by colliders and bodies as they are enabled and disabled.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    // Changes whenever a body comes or goes, so colliders know to look for theirs again.
    uint64_t BodyGeneration() const { return bodyGeneration; }

private:
    // A collider taking part in this step. Solid ones point at their collider's kept shape and
    // bounds (refreshed in place when their body moves); triggers are shaped only when a pair
    // needs them.
    struct Proxy {
        Collider* collider = nullptr;
        const WorldShape* shape = nullptr;
        const Aabb* bounds = nullptr;
        const Rigidbody* rigidbody = nullptr;
        int body = -1; // its solver body
        bool trigger = false;
    };
    struct PairKey {
        uint64_t first = 0;
        uint64_t second = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    // Two colliders that can make a trigger pair and whose turn bounds overlap, and whether their
    // shapes overlapped after the step. A collider leaving the world takes its pairs with it, so
    // the pointers stay good.
    struct CandidatePair {
        PairKey key;
        Collider* first = nullptr;
        Collider* second = nullptr;
        bool touching = false;
        bool operator<(const CandidatePair& o) const { return key < o.key; }
    };

    void PrepareBodies(float dt);
    void BuildProxies();
    void ComputeMassProperties();
    void ApplyForces(float dt);
    void FindContacts();
    void Integrate(float dt);
    void FindTriggerEntries();
    bool ShapeChangedThisStep(Collider& c);
    void DispatchTriggerEntries();
    void NotifyObject(SceneObject& object, const Ref<Collider>& other);
    bool ShouldCollide(const Proxy& p, const Proxy& q);
    void ReleaseAll();

    Engine* engine = nullptr;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    uint64_t bodyGeneration = 1;

    // Per-step working sets, kept to avoid allocating every step.
    std::vector<SolverBody> solverBodies;
    std::vector<Proxy> proxies;
    std::vector<int> solidProxies;
    std::vector<Aabb> boxes;
    std::vector<std::pair<int, int>> pairs;
    std::vector<std::pair<int, int>> contactPairs;
    std::vector<SolverContact> contacts;
    std::vector<int> bodyOrder;
    std::vector<int> bodyDepths;
    uint64_t bodyOrderGeneration = 0;
    BroadPhase broadPhase;
    BroadPhase triggerBroadPhase;            // its own, so that each mends its own last order
    std::vector<Collider*> triggerColliders; // the trigger pass's boxes at its last step, by index
    std::vector<CandidatePair> candidates;
    std::vector<CandidatePair> newCandidates;
    std::vector<CandidatePair> nowCandidates;
    int touchingCount = 0;
    std::vector<uint8_t> movingProxies;
    uint64_t triggerStep = 0;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entries;
};

} // namespace Engine
