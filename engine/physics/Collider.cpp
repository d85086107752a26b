#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace Engine {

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
    cachedBody = found;
    cachedBodyGeneration = generation;
    cachedParent = parent;
    return found;
}

void Collider::Refresh() const {
    const uint64_t version = GetTransform().WorldVersion();
    const ShapeSettings settings = Settings();
    if (shapeKnown && version == shapeVersion && settings == shapeSettings) {
        return;
    }
    shape = ComputeWorldShape();
    shapeBounds = BoundsOf(shape);
    shapeVersion = version;
    shapeSettings = settings;
    shapeKnown = true;
}

void Collider::OnEnable() {
    if (auto* w = GetEngine().GetModule<PhysicsWorld>()) {
        w->Register(*this);
    }
}

void Collider::OnDisable() {
    if (world) {
        world->Unregister(*this);
    }
}

namespace {
Vec3 AbsScale(const Collider& c) { return glm::abs(c.GetTransform().LossyScale()); }
} // namespace

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    WorldShape s;
    s.type = ShapeType::Box;
    s.center = t.TransformPoint(center);
    s.rotation = t.Rotation();
    s.halfExtents = glm::abs(size) * 0.5f * AbsScale(*this);
    return s;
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
    float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    WorldShape s;
    s.type = ShapeType::Capsule;
    s.center = t.TransformPoint(center);
    s.rotation = t.Rotation();
    s.axis = glm::normalize(s.rotation * localAxis);
    s.radius = std::abs(radius) * radial;
    s.halfSegment = std::max(std::abs(height) * scale[axis] * 0.5f - s.radius, 0.f);
    return s;
}

} // namespace Engine
