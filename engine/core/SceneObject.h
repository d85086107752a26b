// An entity in a scene: a name, a tag, an active switch, a transform and the components it owns.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine {

class Engine;
class Scene;

class SceneObject final : public Object {
public:
    // Made by Engine::CreateObject and instantiation, never directly.
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Activating runs Awake/OnEnable down the tree; deactivating runs OnDisable and stops the
    // frame tasks of every component below.
    void SetActive(bool value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene* GetScene() const { return scene; }
    Engine& GetEngine() const { return engine; }
    // True from the moment it is queued for destruction.
    bool IsDestroying() const { return destroyQueued || destroyPending; }

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *c;
        Attach(std::move(c), HooksOf<T>());
        return result;
    }
    // For components made by the content registry.
    Component& Attach(std::unique_ptr<Component> component, uint8_t hooks);

    int ComponentCount() const { return static_cast<int>(components.size()); }
    Component& GetComponentAt(int index) const { return *components[static_cast<size_t>(index)]; }

    // Components of class T or derived from it, in the order they were added.
    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    // Self first, then descendants depth-first in sibling order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then each ancestor.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class Component;

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Engine& engine;
    Scene* scene = nullptr;
    std::string name;
    std::string tag = "Untagged";
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyQueued = false;  // being destroyed now
    bool destroyPending = false; // queued for the end of the frame
    bool building = false; // being built from a template; hooks wait until it is placed
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
};

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& c : components) {
        if (c->State().destroyed) {
            continue;
        }
        if (auto* t = c->template As<T>()) {
            return t;
        }
    }
    return nullptr;
}

template <class T> void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components) {
        if (!c->State().destroyed) {
            if (auto* t = c->template As<T>()) {
                out.push_back(t);
            }
        }
    }
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy) {
        if (T* t = GetComponent<T>()) {
            return t;
        }
    }
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (T* t = transform.GetChild(i).GetSceneObject().GetComponentInChildren<T>(includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

template <class T> void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy) {
        GetComponents<T>(out);
    }
    for (int i = 0; i < transform.ChildCount(); ++i) {
        transform.GetChild(i).GetSceneObject().CollectInChildren<T>(out, includeInactive);
    }
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
}

template <class T> T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform; t; t = t->Parent()) {
        const SceneObject& o = t->GetSceneObject();
        if (includeInactive || o.activeInHierarchy) {
            if (T* c = o.GetComponent<T>()) {
                return c;
            }
        }
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }

} // namespace Engine
