// Collision volumes attached to scene objects: boxes, spheres and capsules, solid or trigger.
//
// An enabled collider on an active object is registered with the engine's PhysicsWorld; disabling
// it (SetEnabled(false)), deactivating its object or destroying it takes it out. Its world shape
// follows its object's transform (position, rotation and lossy scale) at every physics step, so a
// plain transform change is picked up at the next step. A collider belongs to the nearest enabled
// Rigidbody on its own object or an ancestor; without one it is static.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Shapes.h"

#include <cstdint>

namespace Engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider() { TrackAs<Collider>(); }
    // Offset of the shape from the object's origin, in the object's local space.
    Vec3 center{0.f};
    // A trigger reports entries (OnTriggerEnter) and never pushes anything.
    bool isTrigger = false;
    // Contact material; two touching colliders use the average of their values.
    float friction = 0.6f;
    float bounciness = 0.f;

    // The rigid body this collider moves with, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // The collider's shape in world space, from its object's current transform.
    virtual WorldShape ComputeWorldShape() const = 0;
    Aabb Bounds() const { return CurrentBounds(); }
    // The same shape and its bounds, computed again only when the object's world pose or the
    // collider's own settings changed since they were last asked for.
    const WorldShape& CurrentShape() const {
        Refresh();
        return shape;
    }
    const Aabb& CurrentBounds() const {
        Refresh();
        return shapeBounds;
    }
    // A box that holds the shape whatever its own object's rotation, so that an object turning in
    // place (a bag spinning on the track) keeps it. Made from the parent's world pose, the object's
    // local position and scale and the collider's settings, and computed again only when one of
    // those changed; true when it came out different from before.
    bool RefreshTurnBounds() const;
    const Aabb& TurnBounds() const { return turnBounds; }
    PhysicsWorld* World() const { return world; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The settings a subclass's shape is made of besides center, for knowing when it changed.
    struct ShapeSettings {
        Vec3 center{0.f};
        Vec3 size{0.f};
        float radius = 0.f;
        float height = 0.f;
        int direction = 0;
        bool operator==(const ShapeSettings&) const = default;
    };
    static_assert(sizeof(ShapeSettings) == 9 * sizeof(float), "compared bit for bit: no padding");
    virtual ShapeSettings Settings() const = 0;
    // How far the world shape reaches from its center, for an object of this lossy scale.
    virtual float Reach(const Vec3& lossyScale) const = 0;

private:
    friend class PhysicsWorld;
    void Refresh() const;
    mutable WorldShape shape;
    mutable Aabb shapeBounds;
    mutable ShapeSettings shapeSettings;
    mutable uint64_t shapeVersion = 0;
    mutable bool shapeKnown = false;
    // Counts the times the kept shape came out different when it was computed again.
    mutable uint64_t shapeChanges = 0;
    struct TurnKey {
        const void* parent = nullptr;
        uint64_t parentVersion = 0;
        Vec3 localPosition{0.f};
        Vec3 localScale{0.f};
        ShapeSettings settings;
        bool operator==(const TurnKey&) const = default;
    };
    mutable TurnKey turnKey;
    mutable Aabb turnBounds;
    mutable bool turnKnown = false;
    mutable bool turnKeyChanged = true; // at the last RefreshTurnBounds
    [[gnu::noinline]] bool RemakeTurnBounds() const;
    PhysicsWorld* world = nullptr;
    int worldIndex = -1;
    // Cached owner body; revalidated when the world's set of bodies or this object's parent changes.
    mutable Rigidbody* cachedBody = nullptr;
    mutable uint64_t cachedBodyGeneration = 0;
    mutable const void* cachedParent = nullptr;
    // What the trigger pass saw of this collider at its last step: a pair of colliders whose
    // shapes both stayed the same overlaps as it did then, and need not be tested again.
    const Rigidbody* triggerBody = nullptr;
    uint64_t triggerStep = 0;
    uint64_t triggerShapeStep = 0;
    uint64_t triggerShapeChanges = 0;
    Quat triggerLocalRotation{0.f, 0.f, 0.f,
                              0.f}; // the object's own rotation when its shape was last looked at
    bool triggerFlag = false;
    bool triggerRegrown = true; // its turn bounds, body or trigger switch changed this step
    bool triggerShapeChanged = true;
};

class BoxCollider final : public Collider {
public:
    // Full edge lengths in the object's local space.
    Vec3 size{1.f};
    WorldShape ComputeWorldShape() const override;

protected:
    ShapeSettings Settings() const override { return {center, size, 0.f, 0.f, 0}; }
    float Reach(const Vec3& lossyScale) const override;
};

class SphereCollider final : public Collider {
public:
    // Scaled by the largest axis of the object's lossy scale.
    float radius = 0.5f;
    WorldShape ComputeWorldShape() const override;

protected:
    ShapeSettings Settings() const override { return {center, Vec3(0.f), radius, 0.f, 0}; }
    float Reach(const Vec3& lossyScale) const override;
};

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    // Total length along the direction axis, caps included; never shorter than the diameter.
    float height = 2.f;
    CapsuleDirection direction = CapsuleDirection::Y;
    WorldShape ComputeWorldShape() const override;

protected:
    ShapeSettings Settings() const override {
        return {center, Vec3(0.f), radius, height, static_cast<int>(direction)};
    }
    float Reach(const Vec3& lossyScale) const override;
};

} // namespace Engine
