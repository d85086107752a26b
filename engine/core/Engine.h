// The engine context: time, random numbers, scenes, objects, the frame loop and the modules that
// plug into it. One frame of Tick(dt):
//   1. time advances (scaled by the time scale);  scene loads and unloads queued last frame run
//   2. platform pointer events go to the modules' input step (UI routing)
//   3. zero or more fixed steps: FixedUpdate hooks, the modules' physics step, tasks waiting for it
//   4. Start of components enabled since the last frame, then Update hooks
//   5. tasks waiting for the next frame, seconds or a condition
//   6. the modules' animation step (tweens, animators) and the shared delayed-task scheduler
//   7. LateUpdate hooks
//   8. deferred destruction
//   9. the modules' render step
//  10. tasks waiting for the end of the frame
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Engine {

// A piece of the engine that works at fixed points of the frame (physics, tweens, UI, rendering).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void OnInput(Engine& engine) { (void)engine; }
    virtual void OnPhysicsStep(Engine& engine, float dt) {
        (void)engine;
        (void)dt;
    }
    virtual void OnAnimate(Engine& engine) { (void)engine; }
    virtual void OnRender(Engine& engine) { (void)engine; }
};

// A view of one of the engine's per-kind component lists.
template <class Kind> class TrackedList {
public:
    explicit TrackedList(const std::vector<Component*>& items) : items(&items) {}
    size_t size() const { return items->size(); }
    bool empty() const { return items->empty(); }
    Kind* operator[](size_t i) const { return static_cast<Kind*>((*items)[i]); }
    class iterator {
    public:
        explicit iterator(std::vector<Component*>::const_iterator at) : at(at) {}
        Kind* operator*() const { return static_cast<Kind*>(*at); }
        iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator!=(const iterator& other) const { return at != other.at; }

    private:
        std::vector<Component*>::const_iterator at;
    };
    iterator begin() const { return iterator(items->begin()); }
    iterator end() const { return iterator(items->end()); }

private:
    const std::vector<Component*>* items;
};

struct EngineConfig {
    float fixedDeltaTime = 0.02f;
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(const EngineConfig& config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the most recently created one that still exists).
    static Engine& Current();
    static Engine* CurrentOrNull();

    void Tick(float dt);

    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    Random& GetRandom() { return random; }
    SceneManager& Scenes() { return scenes; }
    TaskScheduler& Tasks() { return tasks; }
    // The shared delayed-task scheduler: belongs to no component and can cancel everything at once.
    TaskRunner& Scheduler() { return scheduler; }
    Screen& GetScreen() { return screen; }
    InputState& Input() { return input; }

    // Modules owned by someone else; they must outlive the engine or be removed first.
    void AddModule(EngineModule& module);
    void RemoveModule(EngineModule& module);
    // Hands a module to the engine, which adds it and destroys it after the last scene has closed.
    template <class T> T& AdoptModule(std::unique_ptr<T> owned) {
        T& module = *owned;
        ownedModules.push_back(std::move(owned));
        AddModule(module);
        return module;
    }
    // A module the engine owns, made on first request; it lives until the engine goes.
    template <class T> T& GetOrAddModule() {
        if (T* existing = GetModule<T>()) {
            return *existing;
        }
        auto owned = std::make_unique<T>(*this);
        T& module = *owned;
        ownedModules.push_back(std::move(owned));
        AddModule(module);
        return module;
    }
    template <class T> T* GetModule() const {
        for (EngineModule* m : modules) {
            if (auto* t = dynamic_cast<T*>(m)) {
                return t;
            }
        }
        return nullptr;
    }

    // A new object, a root of the active scene or a child of parent (local pose identity).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A new root object of the given scene; used by scene loaders.
    SceneObject& CreateObject(std::string name, Scene& scene);
    SceneObject& Instantiate(const Template& source, Scene& scene);
    // Instantiates a template. Under a parent the template's pose is taken as local unless
    // instantiateInWorldSpace, in which case it is the world pose. Hooks run once it is placed.
    SceneObject& Instantiate(const Template& source, Transform* parent = nullptr,
                             bool instantiateInWorldSpace = false);
    SceneObject& Instantiate(const Template& source, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);

    // Deferred to the end of this frame; the object reads as alive until then. Destroying an
    // object destroys its children first.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // At once; from inside Awake/OnEnable of an activation or OnDestroy of another destruction it
    // waits for the end of the frame, since the caller's frame still uses the object.
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    // Moves a root object (and its tree) to the persistent scene, which no scene change closes.
    void DontDestroyOnLoad(SceneObject& object);

    // Scene queries over active objects in open scenes (persistent scene first, then in the order
    // the scenes were opened; roots in order; each tree depth-first in sibling order; components in
    // the order they were added). T matches derived classes; the Exact forms match T only.
    template <class T> T* FindFirstOfType(bool includeInactive = false);
    template <class T> std::vector<T*> FindAllOfType(bool includeInactive = false);
    // The same walk without building a list (for queries made every frame): f(T&) for each.
    template <class T, class F> void ForEachOfType(F&& f, bool includeInactive = false);
    template <class T> T* FindFirstOfExactType(bool includeInactive = false);
    template <class T> std::vector<T*> FindAllOfExactType(bool includeInactive = false);
    // The enabled components of a tracked kind (a class that calls TrackAs<Kind>() in its
    // constructor), in the order they were enabled: the per-frame way to find cameras, canvases,
    // renderers and colliders, which does not grow with the rest of the scene. A hook that enables
    // or disables one of them changes the list, so callers that run hooks iterate by index or copy.
    template <class Kind> TrackedList<Kind> Enabled() {
        return TrackedList<Kind>(tracked[TrackedKindOf<Kind>()]);
    }
    // True when a comes before b in the order of the scene queries (persistent scene first, then
    // scenes in the order opened, each tree depth-first): puts a few tracked components back in
    // scene order where that order decides something (draw order, which hit is on top).
    bool SceneOrderBefore(const SceneObject& a, const SceneObject& b);
    // Bumped whenever a component of the kind is enabled or disabled.
    template <class Kind> uint64_t TrackedVersion() const { return trackedVersion[TrackedKindOf<Kind>()]; }
    // First active object with the tag, in the same order.
    SceneObject* FindWithTag(std::string_view tag);
    SceneObject* Find(std::string_view name);

    // Application notifications from the platform, passed to every active component. Quitting
    // first pauses the application, unless it is paused already.
    void SetApplicationPaused(bool paused);
    void Quit();
    bool ApplicationPaused() const { return applicationPaused; }
    bool QuitRequested() const { return quitRequested; }

    // Internal: called by SceneObject and Component.
    void OnComponentAttached(Component& c);
    void Activate(SceneObject& root);
    // The two halves of Activate, for activating several trees at once (a scene's roots).
    void MarkActive(SceneObject& root);
    void RunActivation(SceneObject& root);
    void Deactivate(SceneObject& root);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void PlaceUnder(SceneObject& object, Transform* parent, Scene* scene, bool worldPositionStays);
    bool ParentActive(const SceneObject& object) const;
    void DestroyRoot(SceneObject& root) { DestroyNow(root); }
    void ForgetTracked(Component& c);

private:
    template <class F> void ForEachObject(bool includeInactive, F&& f);
    template <class F> bool VisitTree(SceneObject& o, bool includeInactive, F& f);
    void RunHook(Component& c, void (Component::*hook)(), const char* name);
    void RunStarts();
    void RunList(int list, void (Component::*hook)());
    void CompactLists();
    SceneObject& BuildParked(const Template& source, Scene& scene);
    static void SetSceneOfTree(SceneObject& object, Scene* scene);
    Scene& SceneFor(Transform* parent);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void FlushDestroyQueue();
    void NotifyTree(SceneObject& o, bool paused, bool quit);
    void NotifyAll(bool paused, bool quit);
    // First active object that matches, in the documented query order.
    SceneObject* FindObject(const std::function<bool(const SceneObject&)>& matches);

    Time time;
    Random random;
    TaskScheduler tasks;
    TaskRunner scheduler;
    SceneManager scenes;
    Screen screen;
    InputState input;
    std::vector<EngineModule*> modules;
    std::vector<std::unique_ptr<EngineModule>> ownedModules;

    // Components to visit each frame, per hook; removed entries are nulled and compacted later.
    std::vector<Component*> lists[3];
    bool listsDirty = false;
    std::vector<Component*> pendingStart;
    std::vector<Component*> tracked[MaxTrackedKinds];
    uint64_t trackedVersion[MaxTrackedKinds] = {};
    std::vector<Ref<SceneObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    double fixedAccumulator = 0.0;
    bool quitRequested = false;
    bool applicationPaused = false;
    int destroyDepth = 0;
    int activationDepth = 0;
    Engine* previous = nullptr;
};

template <class F> bool Engine::VisitTree(SceneObject& o, bool includeInactive, F& f) {
    if (!includeInactive && !o.ActiveInHierarchy()) {
        return true;
    }
    for (int i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.GetComponentAt(i);
        if (!c.State().destroyed && !f(c)) {
            return false;
        }
    }
    Transform& t = o.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (!VisitTree(t.GetChild(i).GetSceneObject(), includeInactive, f)) {
            return false;
        }
    }
    return true;
}

template <class F> void Engine::ForEachObject(bool includeInactive, F&& f) {
    auto visitScene = [&](Scene& s) {
        for (int i = 0; i < s.RootCount(); ++i) {
            if (!VisitTree(s.GetRoot(i), includeInactive, f)) {
                return false;
            }
        }
        return true;
    };
    if (!visitScene(scenes.PersistentScene())) {
        return;
    }
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        if (!visitScene(scenes.GetSceneAt(i))) {
            return;
        }
    }
}

template <class T> T* Engine::FindFirstOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](Component& c) {
        found = c.As<T>();
        return found == nullptr;
    });
    return found;
}

template <class T> std::vector<T*> Engine::FindAllOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachObject(includeInactive, [&](Component& c) {
        if (auto* t = c.As<T>()) {
            out.push_back(t);
        }
        return true;
    });
    return out;
}

template <class T, class F> void Engine::ForEachOfType(F&& f, bool includeInactive) {
    ForEachObject(includeInactive, [&](Component& c) {
        if (auto* t = c.As<T>()) {
            f(*t);
        }
        return true;
    });
}

template <class T> T* Engine::FindFirstOfExactType(bool includeInactive) {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](Component& c) {
        if (typeid(c) == typeid(T)) {
            found = static_cast<T*>(&c);
        }
        return found == nullptr;
    });
    return found;
}

template <class T> std::vector<T*> Engine::FindAllOfExactType(bool includeInactive) {
    std::vector<T*> out;
    ForEachObject(includeInactive, [&](Component& c) {
        if (typeid(c) == typeid(T)) {
            out.push_back(static_cast<T*>(&c));
        }
        return true;
    });
    return out;
}

} // namespace Engine

#include "engine/core/Guard.h"
