// Position, rotation and scale of a scene object, and its place in the hierarchy.
// World values are cached and recomputed lazily when the object or an ancestor moves.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetSceneObject() const { return owner; }

    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vec3& p);
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quat& q);
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    // World scale, approximate when a rotated ancestor is scaled unevenly.
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Axis::Forward; }
    Vec3 Right() const { return Rotation() * Axis::Right; }
    Vec3 Up() const { return Rotation() * Axis::Up; }
    // Turns the object so that its forward axis points along v.
    void SetForward(const Vec3& v) { SetRotation(LookRotation(v)); }

    const Mat4& LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // Direction: rotation only. Vector: rotation and scale.
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }
    Vec3 TransformVector(const Vec3& local) const;
    Vec3 InverseTransformVector(const Vec3& world) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Axis::Up);

    // Hierarchy. Children are owned by their parent; roots by their scene.
    Transform* Parent() const { return parent; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Finds a descendant by a path of child names separated by '/', e.g. "Model/Head".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();
    // Changes whenever the world pose (matrix, rotation or scale) is computed anew, so that what is
    // derived from it (collider shapes) can be kept while it stays the same.
    uint64_t WorldVersion() const {
        UpdateWorld();
        return worldVersion;
    }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;

    void MarkDirty();
    void UpdateWorld() const;

    SceneObject& owner;
    Transform* parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children;

    Vec3 localPosition{0.f};
    Quat localRotation = IdentityQuat;
    Vec3 localScale{1.f};

    mutable bool worldDirty = true;
    mutable uint64_t worldVersion = 0;
    mutable Mat4 worldMatrix{1.f};
    mutable Quat worldRotation = IdentityQuat;
    mutable Vec3 worldScale{1.f};
};

} // namespace Engine
