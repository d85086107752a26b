/*
 * Keeps each collider's world shape, bounds and owning body up to date while recomputing them as
 * rarely as possible. Refresh holds the exact shape, keyed on the transform's world version and
 * the collider's settings, and gets it from the subclass's ComputeWorldShape. RefreshTurnBounds
 * holds a looser box, keyed on everything except the object's own rotation, and sizes it with the
 * subclass's Reach. The caches are mutable members, so const queries write to them. A subclass
 * must keep Reach, Settings and ComputeWorldShape in agreement, or the kept results go stale or
 * the loose box fails to hold the shape.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

// Walks from the collider's own object up to the root and takes the first body that is active,
// enabled and not destroyed. The answer is reused while the world's body generation and the direct
// parent stay the same. Without a world there is no generation to check, so the walk runs on every
// call.
Rigidbody* Collider::AttachedRigidbody() const {
    const Transform* parent = GetTransform().Parent();
    const uint64_t generation = world ? world->BodyGeneration() : 0;
    if (world && cachedBodyGeneration == generation && cachedParent == parent) {
        return cachedBody;
    }
    Rigidbody* found = nullptr;
    for (const Transform* t = &GetTransform(); t && !found; t = t->Parent()) {
        const SceneObject& o = t->GetSceneObject();
        for (int i = 0; i < o.ComponentCount() && !found; ++i) {
            auto* body = o.GetComponentAt(i).As<Rigidbody>();
            if (body && !body->State().destroyed && body->IsActiveAndEnabled()) {
                found = body;
            }
        }
    }
    // A null result is stored too, so static colliders also skip the walk next time.
    cachedBody = found;
    cachedBodyGeneration = generation;
    cachedParent = parent;
    return found;
}

namespace {

// Bit for bit: cheaper than comparing float by float, and only stricter (-0 against 0, NaN),
// which costs a needless refresh and nothing else.
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Compares by value, so a new transform version that yields the same shape does not count as a
// change. A NaN in either shape does count.
bool SameShape(const WorldShape& a, const WorldShape& b) {
    return a.type == b.type && a.center == b.center && a.rotation == b.rotation &&
           a.halfExtents == b.halfExtents && a.radius == b.radius && a.axis == b.axis &&
           a.halfSegment == b.halfSegment;
}

// Bounds how far the matrix can stretch a vector: the square root of the largest row sum of
// |MᵀM|, which is exact when the columns are orthogonal (rotation and scale, the usual case).
float StretchBound(const glm::mat3& m) {
    // The matrix is symmetric, so its largest absolute row sum bounds its largest eigenvalue, the
    // square of the greatest stretch. A pure scale of (2, 3, 1) gives the diagonal 4, 9, 1 and so
    // a result of 3.
    const glm::mat3 g = glm::transpose(m) * m;
    float largest = 0.f;
    for (int r = 0; r < 3; ++r) {
        largest = std::max(largest, std::abs(g[0][r]) + std::abs(g[1][r]) + std::abs(g[2][r]));
    }
    return std::sqrt(largest);
}

} // namespace

void Collider::Refresh() const {
    const uint64_t version = GetTransform().WorldVersion();
    const ShapeSettings settings = Settings();
    if (shapeKnown && version == shapeVersion && SameBits(settings, shapeSettings)) {
        return;
    }
    const WorldShape fresh = ComputeWorldShape();
    // Must run before shape is overwritten, since it compares the old shape with the new one. The
    // first computation counts as a change as well.
    if (!shapeKnown || !SameShape(fresh, shape)) {
        ++shapeChanges;
    }
    shape = fresh;
    shapeBounds = BoundsOf(shape);
    shapeVersion = version;
    shapeSettings = settings;
    shapeKnown = true;
}

bool Collider::RefreshTurnBounds() const {
    const Transform& t = GetTransform();
    const Transform* parent = t.Parent();
    // Checked field by field, cheapest first: nearly every collider stands still nearly always.
    const uint64_t parentVersion = parent ? parent->WorldVersion() : 0;
    // Remembers that an input differed even if the remade box then comes out the same, in which
    // case the function still returns false.
    turnKeyChanged = !turnKnown || turnKey.parent != parent || turnKey.parentVersion != parentVersion ||
                     !SameBits(turnKey.localPosition, t.LocalPosition()) ||
                     !SameBits(turnKey.localScale, t.LocalScale()) || !SameBits(turnKey.settings, Settings());
    return turnKeyChanged && RemakeTurnBounds();
}

bool Collider::RemakeTurnBounds() const {
    const Transform& t = GetTransform();
    const Transform* parent = t.Parent();
    const TurnKey key{parent, parent ? parent->WorldVersion() : 0, t.LocalPosition(), t.LocalScale(),
                      Settings()};
    // The object's own rotation turns the shape about the object's origin: the center stays within
    // its (stretched) distance from the origin, and the shape within its reach of the center.
    Vec3 origin = key.localPosition;
    // Without a parent, the local position and scale already are the world ones.
    Vec3 lossyScale = key.localScale;
    float stretch = 1.f;
    if (parent) {
        origin = parent->TransformPoint(key.localPosition);
        lossyScale = parent->LossyScale() * key.localScale;
        stretch = StretchBound(glm::mat3(parent->LocalToWorldMatrix()));
    }
    const float extent = stretch * glm::length(key.localScale * center) + Reach(glm::abs(lossyScale));
    // Rounding in the world matrix must never leave the shape outside.
    const float margin =
        1e-4f * (1.f + extent + std::max({std::abs(origin.x), std::abs(origin.y), std::abs(origin.z)}));
    // The margin grows with the coordinates because float rounding does: an origin 1000 units out
    // gets about 0.1.
    const Aabb bounds{origin - Vec3(extent + margin), origin + Vec3(extent + margin)};
    const bool changed = !turnKnown || bounds.min != turnBounds.min || bounds.max != turnBounds.max;
    turnBounds = bounds;
    turnKey = key;
    turnKnown = true;
    return changed;
}

void Collider::OnEnable() {
    if (auto* w = GetEngine().GetModule<PhysicsWorld>()) {
        w->Register(*this);
    }
}

void Collider::OnDisable() {
    // The pointer is null when no world holds the collider, for instance when the engine had no
    // PhysicsWorld on enabling.
    if (world) {
        world->Unregister(*this);
    }
}

namespace {
Vec3 AbsScale(const Collider& c) {
    return glm::abs(c.GetTransform().LossyScale());
}
} // namespace

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    WorldShape s;
    s.type = ShapeType::Box;
    s.center = t.TransformPoint(center);
    s.rotation = t.Rotation();
    // Absolute values keep the half extents positive under mirroring: a size of 2 with a scale of
    // -3 gives 3.
    s.halfExtents = glm::abs(size) * 0.5f * AbsScale(*this);
    return s;
}

// Half the box's diagonal, the distance from center to corner. The scale must come in
// non-negative, as RemakeTurnBounds passes it.
float BoxCollider::Reach(const Vec3& lossyScale) const {
    return glm::length(glm::abs(size) * 0.5f * lossyScale);
}

float SphereCollider::Reach(const Vec3& lossyScale) const {
    return std::abs(radius) * std::max({lossyScale.x, lossyScale.y, lossyScale.z});
}

float CapsuleCollider::Reach(const Vec3& lossyScale) const {
    const int axis = static_cast<int>(direction);
    const float r = std::abs(radius) * std::max(lossyScale[(axis + 1) % 3], lossyScale[(axis + 2) % 3]);
    // Half segment plus cap radius, by the same clamp as ComputeWorldShape. Radius 0.5 and height
    // 2 at unit scale give 0.5 + 0.5 = 1.
    return std::max(std::abs(height) * lossyScale[axis] * 0.5f - r, 0.f) + r;
}

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    Vec3 scale = AbsScale(*this);
    WorldShape s;
    s.type = ShapeType::Sphere;
    s.center = t.TransformPoint(center);
    s.rotation = t.Rotation();
    s.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    return s;
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    Vec3 scale = AbsScale(*this);
    const int axis = static_cast<int>(direction);
    Vec3 localAxis{0.f};
    localAxis[axis] = 1.f;
    // The caps stay round under uneven scale by taking the larger of the two cross axes; for Y
    // these are Z and X.
    float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    WorldShape s;
    s.type = ShapeType::Capsule;
    s.center = t.TransformPoint(center);
    s.rotation = t.Rotation();
    s.axis = glm::normalize(s.rotation * localAxis);
    s.radius = std::abs(radius) * radial;
    // The height includes the caps, so the radius comes off each half. A height of 0.6 with radius
    // 0.5 would give -0.2; the clamp makes it 0, which leaves a sphere.
    s.halfSegment = std::max(std::abs(height) * scale[axis] * 0.5f - s.radius, 0.f);
    return s;
}

} // namespace Engine
