// A behaviour attached to a scene object and called by the engine's hooks.
//
// Hook order: Awake once (at creation when the object is active in the hierarchy, otherwise at its
// first activation), OnEnable each time it becomes enabled and active, Start once before its first
// Update or FixedUpdate, then FixedUpdate / Update / LateUpdate, OnDisable when it stops being
// enabled and active, OnDestroy when it goes. Only components whose class overrides Update,
// FixedUpdate or LateUpdate are visited for them. Every hook runs inside the engine's guard: an
// exception ends that hook only and is logged.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/core/TypeId.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace Engine {

class Collider;
class Engine;
class SceneObject;
class Transform;

// Kinds of component the engine keeps a list of, updated on enable and disable, because code asks
// for all of them often (cameras, canvases, renderers, colliders...). A class joins by calling
// TrackAs<Kind>() in its constructor; the kinds are numbered on first use.
constexpr int MaxTrackedKinds = 24;
int NextTrackedKind();
template <class Kind> int TrackedKindOf() {
    static const int kind = NextTrackedKind();
    return kind;
}

// Which per-frame hooks a component class overrides.
enum HookBits : uint8_t { HookUpdate = 1, HookFixedUpdate = 2, HookLateUpdate = 4 };

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& GetSceneObject() const { return *owner; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Defined in SceneObject.h: include it where you call this.
    template <class T> T* GetComponent() const;
    // This component as a T (or a class derived from it), or null; the cheap dynamic_cast.
    template <class T> T* As() { return ComponentCast<T>(this, state.classId); }
    template <class T> const T* As() const {
        return ComponentCast<const T>(const_cast<Component*>(this), state.classId);
    }

    // Frame tasks owned by this component. They stop when it is destroyed or its object deactivated.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle handle) { tasks.Stop(handle); }
    void StopAllTasks() { tasks.StopAll(); }
    int RunningTaskCount() const { return tasks.Count(); }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // The object was moved under another parent (not called for its descendants, whose parents
    // stay). `worldPositionStays`: its world pose was kept rather than its local one.
    virtual void OnTransformParentChanged(Transform* oldParent, bool worldPositionStays) {
        (void)oldParent;
        (void)worldPositionStays;
    }

    // The engine's bookkeeping; not for game code.
    struct EngineState {
        uint8_t hooks = 0;
        bool awoken = false;
        bool started = false;
        bool enableNotified = false; // OnEnable ran and OnDisable has not
        bool pendingStart = false;
        bool destroyQueued = false;
        bool destroyed = false;
        int listSlot[3] = {-1, -1, -1};
        uint16_t classId = 0; // ComponentClassId of the concrete class, set when attached
        uint32_t tracked = 0; // bit per TrackedKindOf
        bool inTrackedLists = false;
    };
    EngineState& State() { return state; }
    const EngineState& State() const { return state; }

protected:
    template <class Kind> void TrackAs() { state.tracked |= 1u << TrackedKindOf<Kind>(); }

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* owner = nullptr;
    bool enabled = true;
    EngineState state;
    TaskRunner tasks;
};

// Works out at compile time which per-frame hooks T overrides.
template <class T> constexpr uint8_t HooksOf() {
    uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) {
        bits |= HookUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) {
        bits |= HookFixedUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) {
        bits |= HookLateUpdate;
    }
    return bits;
}

} // namespace Engine
