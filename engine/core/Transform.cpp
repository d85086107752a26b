/*
 * Keeps a tree of poses in which only the local position, rotation and scale are stored as set,
 * and the world values follow from them. A local setter compares, stores and calls MarkDirty,
 * which flags the subtree; a world reader calls UpdateWorld first, which brings the parents up to
 * date and then this transform. World setters convert their input through the parent and end in
 * the local setters. Code that changes a local value or the parent by another path has to mark the
 * transform dirty too, or readers get old values.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

void Transform::MarkDirty() {
    // A dirty transform has only dirty descendants, so the walk can stop at one.
    if (worldDirty) {
        return;
    }
    worldDirty = true;
    for (auto& child : children) {
        child->transform.MarkDirty();
    }
}

void Transform::UpdateWorld() const {
    if (!worldDirty) {
        return;
    }
    Mat4 local = TRS(localPosition, localRotation, localScale);
    if (parent) {
        // The parent goes first because its cached values are used below. This also keeps every
        // ancestor of a clean transform clean, the rule that lets MarkDirty stop early.
        parent->UpdateWorld();
        worldMatrix = parent->worldMatrix * local;
        worldRotation = glm::normalize(parent->worldRotation * localRotation);
        worldScale = parent->worldScale * localScale;
    } else {
        worldMatrix = local;
        worldRotation = localRotation;
        worldScale = localScale;
    }
    worldDirty = false;
    ++worldVersion;
}

// The setters leave the world matrices of the tree alone when nothing changes: figures are posed
// every frame, mostly into the pose they already have.
void Transform::SetLocalPosition(const Vec3& p) {
    if (localPosition == p) {
        return;
    }
    localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    // The stored rotation is normalized, so q has to be normalized before the comparison too. q
    // and -q turn an object alike but compare as different, so a flipped sign still marks the tree
    // dirty.
    const Quat n = glm::normalize(q);
    if (localRotation == n) {
        return;
    }
    localRotation = n;
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (localScale == s) {
        return;
    }
    localScale = s;
    MarkDirty();
}

Vec3 Transform::Position() const {
    UpdateWorld();
    return Vec3(worldMatrix[3]);
}

void Transform::SetPosition(const Vec3& p) {
    if (parent) {
        // This inverts the parent's world matrix, so no ancestor may have a scale of zero on an
        // axis.
        SetLocalPosition(parent->InverseTransformPoint(p));
    } else {
        SetLocalPosition(p);
    }
}

Quat Transform::Rotation() const {
    UpdateWorld();
    return worldRotation;
}

void Transform::SetRotation(const Quat& q) {
    if (parent) {
        // World rotation is parent * local, so the inverse of the parent's goes on the left.
        SetLocalRotation(glm::inverse(parent->Rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::LossyScale() const {
    UpdateWorld();
    return worldScale;
}

// The reference is to the cache itself: after a later move and read it shows the new matrix. Copy
// it to keep a pose.
const Mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return worldMatrix;
}

Mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorldMatrix() * Vec4(local, 1.f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocalMatrix() * Vec4(world, 1.f));
}

Vec3 Transform::TransformVector(const Vec3& local) const { return Vec3(LocalToWorldMatrix() * Vec4(local, 0.f)); }

Vec3 Transform::InverseTransformVector(const Vec3& world) const {
    return Vec3(WorldToLocalMatrix() * Vec4(world, 0.f));
}

void Transform::Translate(const Vec3& delta, Space space) {
    if (space == Space::World) {
        SetPosition(Position() + delta);
    } else {
        // TransformDirection leaves scale out, so delta is in world units along the object's own
        // axes: (0, 0, 1) moves an object of scale 2 by 1, not 2.
        SetPosition(Position() + TransformDirection(delta));
    }
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat r = EulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // On the right, r turns about the object's own axes; on the left, as below, about the
        // world's.
        SetLocalRotation(localRotation * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 direction = worldTarget - Position();
    // This is the squared distance, so a target within about 1e-6 units gives no usable direction
    // and the rotation stays as it is.
    if (glm::dot(direction, direction) > 1e-12f) {
        SetRotation(LookRotation(direction, worldUp));
    }
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw std::out_of_range("Transform child index " + std::to_string(index) + " out of range on '" +
                                owner.Name() + "'");
    }
    return children[static_cast<size_t>(index)]->transform;
}


int Transform::GetSiblingIndex() const {
    // Siblings are the parent's children, or the scene's roots for an object with no parent. An
    // object with neither reports index 0.
    const auto* list = parent ? &parent->children : (owner.scene ? &owner.scene->roots : nullptr);
    if (!list) {
        return 0;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == &owner) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = parent ? &parent->children : (owner.scene ? &owner.scene->roots : nullptr);
    if (!list) {
        return;
    }
    int current = GetSiblingIndex();
    // Clamping lets SetAsLastSibling pass a huge index to mean the end.
    int target = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (current == target) {
        return;
    }
    auto begin = list->begin();
    if (current < target) {
        // Rotating shifts the objects in between by one and keeps their order. In A B C D, moving
        // A to 2 gives B C A D; moving D to 1, in the other branch, gives A D B C.
        std::rotate(begin + current, begin + current + 1, begin + target + 1);
    } else {
        std::rotate(begin + target, begin + current, begin + current + 1);
    }
}

// Goes down one level per name and takes the first child that matches, without trying later
// children of the same name. Empty parts are skipped, so "/Model//Head" equals "Model/Head", and
// an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        const Transform* next = nullptr;
        for (const auto& child : at->children) {
            if (child->Name() == part) {
                next = &child->transform;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        at = next;
    }
    return const_cast<Transform*>(at);
}

// The walk starts at this transform, so it counts as a child of itself. SetParent relies on that
// to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent) {
        t = t->parent;
    }
    return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) {
        return;
    }
    if (newParent && newParent->IsChildOf(*this)) {
        Debug::LogError("Cannot parent '" + owner.Name() + "' under its own descendant '" +
                        newParent->owner.Name() + "'.");
        return;
    }
    // With no new parent the object stays in its present scene.
    owner.engine.PlaceUnder(owner, newParent, newParent ? newParent->owner.scene : owner.scene,
                            worldPositionStays);
}

} // namespace Engine
