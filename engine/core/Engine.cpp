/*
 * Runs the frame and manages scene objects from creation through activation to destruction. Tick
 * sets the order in which scenes, modules, hooks and tasks get their turn. Creation and moves go
 * through PlaceUnder, which passes the owning pointer from one list to another and then calls
 * Activate or Deactivate. Those end in EnableComponent and DisableComponent, which keep the
 * per-hook lists, the tracked lists and the start queue in step with each component's state flags.
 * Hooks can call back into much of this, so the flags are set before a hook runs and the hook
 * lists are walked by index.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

namespace {
Engine* currentEngine = nullptr;

constexpr int ListUpdate = 0;
constexpr int ListFixed = 1;
constexpr int ListLate = 2;
constexpr uint8_t ListBits[3] = {HookUpdate, HookFixedUpdate, HookLateUpdate};
} // namespace

Engine::Engine(const EngineConfig& config)
    : random(config.seed), tasks(time), scheduler(tasks), scenes(*this) {
    time.fixedDeltaTime = config.fixedDeltaTime;
    // Engines can nest: the one that was current is remembered here and becomes current again when
    // this one is destroyed.
    previous = currentEngine;
    currentEngine = this;
    for (auto& list : lists) {
        list.reserve(256);
    }
    pendingStart.reserve(256);
}

Engine::~Engine() {
    // The order matters: closing the scenes and flushing the queue can still run OnDisable and
    // OnDestroy, so the modules are let go only after the last component is gone.
    scheduler.StopAll();
    scenes.CloseAll();
    FlushDestroyQueue();
    modules.clear();
    ownedModules.clear();
    if (currentEngine == this) {
        currentEngine = previous;
    }
}

Engine& Engine::Current() {
    if (!currentEngine) {
        throw std::logic_error("No engine exists");
    }
    return *currentEngine;
}

Engine* Engine::CurrentOrNull() {
    return currentEngine;
}

void Engine::AddModule(EngineModule& module) {
    // Adding a module twice has no effect, so it gets one call per step. The list holds plain
    // pointers and does not own the module.
    if (std::find(modules.begin(), modules.end(), &module) == modules.end()) {
        modules.push_back(&module);
    }
}

void Engine::RemoveModule(EngineModule& module) {
    std::erase(modules, &module);
}

// --- The frame -------------------------------------------------------------------------------

void Engine::Tick(float dt) {
    // With several engines alive, code running in this frame must get this one from Current, even
    // if another was created or ticked later.
    currentEngine = this;
    // A negative step would run time backwards, so it counts as zero.
    dt = std::max(dt, 0.f);
    time.unscaledDeltaTime = dt;
    time.deltaTime = dt * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += dt;
    ++time.frameCount;

    scenes.ProcessPending();

    for (EngineModule* m : modules) {
        Guard("input step", [&] { m->OnInput(*this); });
    }

    // Fixed steps catch up with scaled time, at most maximumDeltaTime of it per frame.
    fixedAccumulator += std::min(time.deltaTime, time.maximumDeltaTime);
    // During a fixed step deltaTime holds the step length, so code that reads it in FixedUpdate
    // gets the right value. The frame's own value is put back after each step for Update and the
    // hooks after it.
    const float frameDelta = time.deltaTime;
    // With a step of 0.02 and a frame of 0.05 within the maximum, two steps run and 0.01 stays for
    // the next frame. The small tolerance lets a step run when rounding leaves the sum just under
    // a full one. A fixedDeltaTime of zero must skip the loop, which would otherwise not end.
    while (time.fixedDeltaTime > 0.f && fixedAccumulator >= time.fixedDeltaTime - 1e-7) {
        fixedAccumulator -= time.fixedDeltaTime;
        time.inFixedStep = true;
        time.deltaTime = time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        RunList(ListFixed, &Component::FixedUpdate);
        for (EngineModule* m : modules) {
            Guard("physics step", [&] { m->OnPhysicsStep(*this, time.fixedDeltaTime); });
        }
        tasks.RunFixedStepQueue();
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }

    RunStarts();
    RunList(ListUpdate, &Component::Update);
    tasks.RunFrameQueue();
    for (EngineModule* m : modules) {
        Guard("animation step", [&] { m->OnAnimate(*this); });
    }
    RunList(ListLate, &Component::LateUpdate);
    // Queued objects go before the render step, so they are not drawn again. Anything queued later
    // in the frame, by a module's render step or an end-of-frame task, waits for the next flush.
    FlushDestroyQueue();
    for (EngineModule* m : modules) {
        Guard("render step", [&] { m->OnRender(*this); });
    }
    tasks.RunEndOfFrameQueue();
    // Cleared last, so every step of the frame sees the same events.
    input.events.clear();
}

void Engine::RunHook(Component& c, void (Component::*hook)(), const char* name) {
    Guard(name, [&] { (c.*hook)(); });
}

void Engine::RunStarts() {
    // Start may enable further components; they start in this same pass.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component* c = pendingStart[i];
        // A component destroyed while it waited has its entry set to null, which keeps the
        // positions of the others while this loop runs.
        if (!c) {
            continue;
        }
        // Cleared even if the component is skipped below: one disabled before its Start leaves the
        // queue here, and EnableComponent can queue it again later.
        c->state.pendingStart = false;
        if (c->state.started || !c->IsActiveAndEnabled()) {
            continue;
        }
        // Set before the hook, so a Start that throws is not tried again.
        c->state.started = true;
        RunHook(*c, &Component::Start, "Start");
    }
    pendingStart.clear();
}

void Engine::RunList(int list, void (Component::*hook)()) {
    // Compaction happens only before the walk. A component disabled during it leaves a null hole
    // or is popped from the end, so no later component moves into a position already passed.
    CompactLists();
    auto& items = lists[list];
    const char* name = list == ListUpdate ? "Update" : list == ListFixed ? "FixedUpdate" : "LateUpdate";
    // Components enabled during the pass are appended; they have not started, so they wait for next frame.
    for (size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (c && c->state.started) {
            RunHook(*c, hook, name);
        }
    }
}

// Closes the holes left by DisableComponent and keeps the order: [A, null, B] becomes [A, B], and
// B's listSlot goes from 2 to 1. The slots must be rewritten together with the list, since
// DisableComponent uses them to find the entry to clear.
void Engine::CompactLists() {
    if (!listsDirty) {
        return;
    }
    for (int l = 0; l < 3; ++l) {
        auto& items = lists[l];
        size_t out = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (Component* c = items[i]) {
                c->state.listSlot[l] = static_cast<int>(out);
                items[out++] = c;
            }
        }
        items.resize(out);
    }
    listsDirty = false;
}

// --- Activation ------------------------------------------------------------------------------

bool Engine::ParentActive(const SceneObject& object) const {
    // A tree under construction counts as inactive whatever surrounds it. Otherwise a child
    // follows its parent, and a root follows whether its scene is loaded.
    if (object.building) {
        return false;
    }
    if (const Transform* p = object.transform.Parent()) {
        return p->GetSceneObject().activeInHierarchy;
    }
    return object.scene && object.scene->loaded;
}

// Brings a component into service: Awake if it has not run, then the lists, then OnEnable. A
// component that has already been enabled, or is marked for destruction, is left alone.
void Engine::EnableComponent(Component& c) {
    if (c.state.enableNotified || c.state.destroyed || c.state.destroyQueued) {
        return;
    }
    if (!c.state.awoken) {
        c.state.awoken = true;
        // While this is raised, DestroyImmediate only queues, so Awake cannot free the component
        // it is running on.
        ++activationDepth;
        RunHook(c, &Component::Awake, "Awake");
        --activationDepth;
        // Awake may have disabled the component, deactivated its object or asked for destruction,
        // so everything is tested again before it enters any list.
        if (!c.enabled || !c.owner->activeInHierarchy || c.state.destroyed || c.state.destroyQueued ||
            c.owner->IsDestroying()) {
            return;
        }
    }
    // Set before the lists and the hook, so that a component which disables itself inside OnEnable
    // passes the test in DisableComponent and is taken out again.
    c.state.enableNotified = true;
    if (c.state.tracked) {
        for (int k = 0; k < MaxTrackedKinds; ++k) {
            if (c.state.tracked & (1u << k)) {
                tracked[k].push_back(&c);
                ++trackedVersion[k];
            }
        }
        c.state.inTrackedLists = true;
    }
    for (int l = 0; l < 3; ++l) {
        // Only the lists of overridden hooks are joined. A slot of zero or more means the
        // component is already in that list.
        if ((c.state.hooks & ListBits[l]) && c.state.listSlot[l] < 0) {
            c.state.listSlot[l] = static_cast<int>(lists[l].size());
            lists[l].push_back(&c);
        }
    }
    // A component disabled and enabled again before its Start is still in the queue and must not
    // be added twice.
    if (!c.state.started && !c.state.pendingStart) {
        c.state.pendingStart = true;
        pendingStart.push_back(&c);
    }
    RunHook(c, &Component::OnEnable, "OnEnable");
}

// Undoes EnableComponent and does nothing if that did not complete. The component leaves all lists
// before OnDisable runs, so code called from the hook no longer finds it there.
void Engine::DisableComponent(Component& c) {
    if (!c.state.enableNotified) {
        return;
    }
    c.state.enableNotified = false;
    ForgetTracked(c);
    for (int l = 0; l < 3; ++l) {
        int& slot = c.state.listSlot[l];
        if (slot >= 0) {
            auto& items = lists[l];
            if (static_cast<size_t>(slot) + 1 == items.size()) {
                items.pop_back(); // the common enable-then-disable case needs no compaction
            } else {
                // Erasing from the middle would shift every later entry and make its listSlot
                // wrong. A null is cheap, RunList skips it, and the next CompactLists removes it.
                items[static_cast<size_t>(slot)] = nullptr;
                listsDirty = true;
            }
            slot = -1;
        }
    }
    RunHook(c, &Component::OnDisable, "OnDisable");
}

// Reached from DisableComponent and also from the component's destructor; the flag makes the
// second call do nothing.
void Engine::ForgetTracked(Component& c) {
    if (!c.state.inTrackedLists) {
        return;
    }
    c.state.inTrackedLists = false;
    for (int k = 0; k < MaxTrackedKinds; ++k) {
        if (c.state.tracked & (1u << k)) {
            // Kept in order: the order things were enabled in is the order they are drawn and hit in.
            auto& items = tracked[k];
            auto it = std::find(items.begin(), items.end(), &c);
            if (it != items.end()) {
                items.erase(it);
            }
            // The version rises on removal as it does on adding, so comparing two readings shows
            // whether the list changed.
            ++trackedVersion[k];
        }
    }
}

namespace {
// Sibling indices from the root down to o (deepest last), into a fixed buffer; returns the depth.
int HierarchyPath(const SceneObject& o, int (&path)[64]) {
    int depth = 0;
    for (const Transform* t = &o.GetTransform(); t && depth < 64; t = t->Parent()) {
        path[depth++] = t->GetSiblingIndex();
    }
    std::reverse(path, path + depth);
    return depth;
}
} // namespace

// Orders objects as they stand in the hierarchy: the persistent scene first, then the scenes by
// index, then sibling positions from the root down. Paths {0, 2} and {0, 1, 5} differ at the
// second step, so the one with 1 comes first. An object is not before itself, which sorting needs.
bool Engine::SceneOrderBefore(const SceneObject& a, const SceneObject& b) {
    auto rank = [this](const SceneObject& o) {
        if (o.GetScene() == &scenes.PersistentScene()) {
            return -1;
        }
        for (int i = 0; i < scenes.SceneCount(); ++i) {
            if (&scenes.GetSceneAt(i) == o.GetScene()) {
                return i;
            }
        }
        return scenes.SceneCount();
    };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) {
        return ra < rb;
    }
    int pa[64], pb[64];
    const int da = HierarchyPath(a, pa), db = HierarchyPath(b, pb);
    for (int i = 0; i < std::min(da, db); ++i) {
        if (pa[i] != pb[i]) {
            return pa[i] < pb[i];
        }
    }
    return da < db; // an ancestor comes before its descendants
}

// A component added in the disabled state still gets its Awake, but no OnEnable until it is
// enabled. Nothing here tests the object before Awake, so the caller must know that it is active.
void Engine::OnComponentAttached(Component& c) {
    if (c.enabled) {
        EnableComponent(c);
    } else if (!c.state.awoken) {
        c.state.awoken = true;
        RunHook(c, &Component::Awake, "Awake");
    }
}

// Works in two passes, first the flags and then the hooks. It does not look at the parent, so
// callers such as PlaceUnder test ParentActive first.
void Engine::Activate(SceneObject& root) {
    if (root.activeInHierarchy || !root.activeSelf || root.destroyQueued) {
        return;
    }
    MarkActive(root);
    RunActivation(root);
}

void Engine::MarkActive(SceneObject& o) {
    // The whole tree reads as active before any hook runs, so that a hook that looks for another
    // object of the tree (a system asking for another one) finds it even if it has not woken yet.
    if (!o.activeSelf || o.destroyQueued) {
        // An object that is switched off itself ends the walk, so its whole subtree stays inactive
        // and RunActivation passes over it.
        return;
    }
    o.activeInHierarchy = true;
    for (auto& child : o.transform.children) {
        MarkActive(*child);
    }
}

void Engine::RunActivation(SceneObject& o) {
    if (!o.activeInHierarchy) {
        return;
    }
    // Destruction asked for by these hooks waits for the end of the frame (see DestroyImmediate).
    ++activationDepth;
    // Index loops: hooks may add components or children while we walk.
    for (size_t i = 0; i < o.components.size() && o.activeInHierarchy; ++i) {
        Component& c = *o.components[i];
        if (c.state.destroyed) {
            continue;
        }
        if (c.enabled) {
            EnableComponent(c);
        } else if (!c.state.awoken) {
            c.state.awoken = true;
            RunHook(c, &Component::Awake, "Awake");
        }
    }
    // Children wake after their parent's components. Both loops test the flag again on each round,
    // because a hook may deactivate the object, and the rest of the tree must then stay asleep.
    for (size_t i = 0; i < o.transform.children.size() && o.activeInHierarchy; ++i) {
        RunActivation(*o.transform.children[i]);
    }
    --activationDepth;
}

void Engine::Deactivate(SceneObject& o) {
    if (!o.activeInHierarchy) {
        return;
    }
    // Cleared before the hooks, so OnDisable sees the object as inactive and StartTask refuses new
    // work. The components' own enabled flags stay as they are, which is how a later Activate
    // knows which ones to bring back.
    o.activeInHierarchy = false;
    for (size_t i = 0; i < o.components.size(); ++i) {
        Component& c = *o.components[i];
        DisableComponent(c);
        c.tasks.StopAll();
    }
    for (size_t i = 0; i < o.transform.children.size(); ++i) {
        Deactivate(*o.transform.children[i]);
    }
}

// --- Objects ---------------------------------------------------------------------------------

void Engine::PlaceUnder(SceneObject& object, Transform* parent, Scene* scene, bool worldPositionStays) {
    // Moves an object, or places a new one, under a parent or as a root of a scene. The world pose
    // has to be read before the links change, and activation comes last, when parent, scene and
    // pose are final.
    Transform& t = object.transform;
    Vec3 worldPosition{0.f};
    Quat worldRotation = IdentityQuat;
    Vec3 worldScale{1.f};
    // A newly created object has no earlier place, so there is no world pose to keep.
    bool attached = t.parent || object.scene;
    if (worldPositionStays && attached) {
        worldPosition = t.Position();
        worldRotation = t.Rotation();
        worldScale = t.LossyScale();
    }
    bool wasActive = object.activeInHierarchy;
    Transform* oldParent = t.parent;

    // Take the object out of where it is now.
    std::unique_ptr<SceneObject> owned;
    auto takeFrom = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != list.end()) {
            // The pointer is moved out before the erase; otherwise erasing the entry would delete
            // the object being moved.
            owned = std::move(*it);
            list.erase(it);
        }
    };
    if (t.parent) {
        takeFrom(t.parent->children);
    } else if (object.scene) {
        takeFrom(object.scene->roots);
    }
    if (!owned) {
        // No list held the object, so it comes straight from `new` in CreateObject or BuildParked,
        // and ownership begins here.
        owned.reset(&object);
    }

    // A parent decides the scene, and the `scene` argument counts only for roots.
    Scene* newScene = parent ? parent->owner.scene : scene;
    t.parent = parent;
    if (parent) {
        parent->children.push_back(std::move(owned));
    } else if (newScene) {
        newScene->roots.push_back(std::move(owned));
    } else {
        throw std::logic_error("An object needs a parent or a scene");
    }
    if (object.scene != newScene) {
        SetSceneOfTree(object, newScene);
    }
    t.MarkDirty();
    t.worldDirty = true;
    for (auto& c : t.children) {
        c->transform.MarkDirty();
    }
    if (worldPositionStays && attached) {
        t.SetPosition(worldPosition);
        t.SetRotation(worldRotation);
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.f);
        // The local scale is the world scale divided by the parent's: 6 under a parent of 2 gives
        // 3. On an axis where the parent's scale is zero no division is possible, and the world
        // value is used as it is.
        auto safeDiv = [](float a, float b) { return b == 0.f ? a : a / b; };
        t.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                         safeDiv(worldScale.z, parentScale.z)});
    }
    if (oldParent != parent) {
        for (auto& component : object.components) {
            component->OnTransformParentChanged(oldParent, worldPositionStays && attached);
        }
    }

    // Hooks run only when the state changes, so moving an object between two active parents causes
    // no OnDisable or OnEnable.
    bool nowActive = object.activeSelf && ParentActive(object);
    if (nowActive && !wasActive) {
        Activate(object);
    } else if (!nowActive && wasActive) {
        Deactivate(object);
    }
}

void Engine::SetSceneOfTree(SceneObject& object, Scene* scene) {
    object.scene = scene;
    for (auto& c : object.transform.children) {
        SetSceneOfTree(*c, scene);
    }
}

// Without a parent the object goes to the active scene, or to the persistent one when no scene is
// active. It is owned by its new place, so the returned reference is not for the caller to delete.
SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    Scene* scene = scenes.ActiveScene();
    if (!parent && !scene) {
        scene = &scenes.PersistentScene();
    }
    auto* object = new SceneObject(*this, std::move(name));
    PlaceUnder(*object, parent, scene, false);
    return *object;
}

SceneObject& Engine::CreateObject(std::string name, Scene& scene) {
    auto* object = new SceneObject(*this, std::move(name));
    PlaceUnder(*object, nullptr, &scene, false);
    return *object;
}

SceneObject& Engine::BuildParked(const Template& source, Scene& scene) {
    // The tree is built as an inactive root of the target scene, so no hook runs before it is placed.
    auto* object = new SceneObject(*this, source.Key());
    // While this is set, ParentActive returns false and SetEnabled only stores its flag, so
    // neither placing nor building the tree wakes anything.
    object->building = true;
    PlaceUnder(*object, nullptr, &scene, false);
    bool active = true;
    bool ok = Guard("template build", [&] { active = source.Build(*object); });
    object->building = false;
    if (!ok) {
        // The half-built tree already belongs to the scene and would stay there if it were not
        // destroyed before the throw.
        DestroyNow(*object);
        throw std::runtime_error("Template '" + source.Key() + "' could not be built");
    }
    // Set only now, and nothing is activated yet: the caller has to place or activate the object.
    object->activeSelf = active;
    return *object;
}

Scene& Engine::SceneFor(Transform* parent) {
    if (parent && parent->GetSceneObject().GetScene()) {
        return *parent->GetSceneObject().GetScene();
    }
    Scene* scene = scenes.ActiveScene();
    return scene ? *scene : scenes.PersistentScene();
}

SceneObject& Engine::Instantiate(const Template& source, Transform* parent, bool instantiateInWorldSpace) {
    Scene& scene = SceneFor(parent);
    SceneObject& object = BuildParked(source, scene);
    // Parked as a root, the built pose reads as a world pose; keep it only when asked to.
    PlaceUnder(object, parent, &scene, instantiateInWorldSpace);
    return object;
}

SceneObject& Engine::Instantiate(const Template& source, Scene& scene) {
    SceneObject& object = BuildParked(source, scene);
    // The object is already a root of the right scene, so activation is all that is left to do.
    if (object.activeSelf && ParentActive(object)) {
        Activate(object);
    }
    return object;
}

SceneObject& Engine::Instantiate(const Template& source, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
    Scene& scene = SceneFor(parent);
    SceneObject& object = BuildParked(source, scene);
    // The object is still a root, so these local values are world values too, and PlaceUnder then
    // keeps them under the parent. The position passed in is therefore a world position.
    object.transform.SetLocalPosition(position);
    object.transform.SetLocalRotation(rotation);
    PlaceUnder(object, parent, &scene, true);
    return object;
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    if (object.transform.Parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; '" + object.Name() +
                          "' is not one.");
        return;
    }
    PlaceUnder(object, nullptr, &scenes.PersistentScene(), true);
}

void Engine::Destroy(SceneObject& object) {
    if (object.destroyQueued || object.destroyPending) {
        return;
    }
    // This is a separate flag from destroyQueued because DestroyNow returns at once when that one
    // is set, and the queued object would then not be freed. It only stops a second entry in the
    // queue.
    object.destroyPending = true;
    destroyObjects.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.state.destroyQueued) {
        return;
    }
    // Keeps EnableComponent from waking the component before the flush. DestroyComponentNow tests
    // `destroyed` instead, so this mark does not block it.
    component.state.destroyQueued = true;
    destroyComponents.emplace_back(&component);
}

void Engine::FlushDestroyQueue() {
    // OnDestroy may queue more; keep going until nothing is left.
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        // The queue is moved to a local list first, since OnDestroy hooks may add entries while it
        // is being walked. An entry whose target has already gone gives null and is skipped.
        auto components = std::move(destroyComponents);
        destroyComponents.clear();
        for (auto& ref : components) {
            if (Component* c = ref.Get()) {
                DestroyComponentNow(*c);
            }
        }
        auto objects = std::move(destroyObjects);
        destroyObjects.clear();
        for (auto& ref : objects) {
            if (SceneObject* o = ref.Get()) {
                DestroyNow(*o);
            }
        }
    }
}

void Engine::DestroyImmediate(SceneObject& object) {
    if (destroyDepth > 0 || activationDepth > 0) {
        // Asked for from inside another destruction (an OnDestroy hook) or an activation (Awake,
        // OnEnable): what is on the stack still uses the object, so it goes at the end of the frame.
        Destroy(object);
        return;
    }
    DestroyNow(object);
}

void Engine::DestroyImmediate(Component& component) {
    if (destroyDepth > 0 || activationDepth > 0) {
        Destroy(component);
        return;
    }
    DestroyComponentNow(component);
}

void Engine::DestroyNow(SceneObject& object) {
    if (object.destroyQueued) {
        return;
    }
    // Set before any hook, so a nested request to destroy the same object returns at once.
    object.destroyQueued = true;
    ++destroyDepth;
    // Children first.
    while (!object.transform.children.empty()) {
        // Each destroyed child removes itself from this list, which is what ends the loop. A child
        // already marked would return without doing so, hence the break.
        SceneObject& child = *object.transform.children.front();
        if (child.destroyQueued) {
            break; // already being destroyed further up the stack
        }
        DestroyNow(child);
    }
    // All components get OnDisable before the first OnDestroy, so no component is torn down while
    // another is still in service.
    for (size_t i = 0; i < object.components.size(); ++i) {
        DisableComponent(*object.components[i]);
    }
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& c = *object.components[i];
        c.tasks.StopAll();
        if (c.state.awoken && !c.state.destroyed) {
            RunHook(c, &Component::OnDestroy, "OnDestroy");
        }
        c.state.destroyed = true;
        // OnDestroy can still start a task, because the object reads as active until the hooks are
        // done; the second stop ends such tasks.
        c.tasks.StopAll();
        c.InvalidateReferences();
        if (c.state.pendingStart) {
            // RunStarts may be walking this queue further up the stack, so the entry becomes null
            // and is not erased. Left as it was, it would point to freed memory.
            std::replace(pendingStart.begin(), pendingStart.end(), &c, static_cast<Component*>(nullptr));
        }
    }
    object.activeInHierarchy = false;
    object.InvalidateReferences();

    std::unique_ptr<SceneObject> owned;
    auto takeFrom = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    };
    if (Transform* parent = object.transform.parent) {
        takeFrom(parent->children);
    } else if (object.scene) {
        takeFrom(object.scene->roots);
    }
    --destroyDepth;
    // owned goes out of scope here and frees the object and its components.
}

// Follows the same order as DestroyNow for one component: disable, OnDestroy, mark, drop
// references, then free it when `owned` goes out of scope. The object itself stays.
void Engine::DestroyComponentNow(Component& c) {
    if (c.state.destroyed) {
        return;
    }
    ++destroyDepth;
    DisableComponent(c);
    c.tasks.StopAll();
    if (c.state.awoken) {
        RunHook(c, &Component::OnDestroy, "OnDestroy");
    }
    c.state.destroyed = true;
    c.tasks.StopAll();
    c.InvalidateReferences();
    if (c.state.pendingStart) {
        std::replace(pendingStart.begin(), pendingStart.end(), &c, static_cast<Component*>(nullptr));
    }
    SceneObject& owner = *c.owner;
    auto it = std::find_if(owner.components.begin(), owner.components.end(),
                           [&](const auto& p) { return p.get() == &c; });
    std::unique_ptr<Component> owned;
    if (it != owner.components.end()) {
        owned = std::move(*it);
        owner.components.erase(it);
    }
    --destroyDepth;
}

// --- Queries and notifications ---------------------------------------------------------------

SceneObject* Engine::FindObject(const std::function<bool(const SceneObject&)>& matches) {
    SceneObject* found = nullptr;
    // Visits an object before its children and returns false to stop the whole search. An inactive
    // object hides its subtree. The lambda receives itself as an argument because it has no name
    // to call itself by.
    auto visit = [&](auto& self, SceneObject& o) -> bool {
        if (!o.ActiveInHierarchy()) {
            return true;
        }
        if (matches(o)) {
            found = &o;
            return false;
        }
        for (auto& c : o.transform.children) {
            if (!self(self, *c)) {
                return false;
            }
        }
        return true;
    };
    auto visitScene = [&](Scene& s) {
        for (auto& r : s.roots) {
            if (!visit(visit, *r)) {
                return false;
            }
        }
        return true;
    };
    if (visitScene(scenes.PersistentScene())) {
        // The loop body is empty because the condition does the work: visitScene returns false on
        // a match and ends the loop.
        for (int i = 0; i < scenes.SceneCount() && visitScene(scenes.GetSceneAt(i)); ++i) {
        }
    }
    return found;
}

SceneObject* Engine::FindWithTag(std::string_view tag) {
    return FindObject([tag](const SceneObject& o) { return o.CompareTag(tag); });
}

SceneObject* Engine::Find(std::string_view name) {
    return FindObject([name](const SceneObject& o) { return o.Name() == name; });
}

// An inactive object ends the walk for its whole subtree, and disabled components are passed over.
// When `quit` is set, `paused` is ignored. The loops go by index, as a hook may add components or
// children.
void Engine::NotifyTree(SceneObject& o, bool paused, bool quit) {
    if (!o.ActiveInHierarchy()) {
        return;
    }
    for (size_t i = 0; i < o.components.size(); ++i) {
        Component& c = *o.components[i];
        if (!c.IsActiveAndEnabled()) {
            continue;
        }
        if (quit) {
            Guard("OnApplicationQuit", [&] { c.OnApplicationQuit(); });
        } else {
            Guard("OnApplicationPause", [&] { c.OnApplicationPause(paused); });
        }
    }
    for (size_t i = 0; i < o.transform.children.size(); ++i) {
        NotifyTree(*o.transform.children[i], paused, quit);
    }
}

void Engine::NotifyAll(bool paused, bool quit) {
    auto visitScene = [&](Scene& s) {
        for (size_t i = 0; i < s.roots.size(); ++i) {
            NotifyTree(*s.roots[i], paused, quit);
        }
    };
    visitScene(scenes.PersistentScene());
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        visitScene(scenes.GetSceneAt(i));
    }
}

void Engine::SetApplicationPaused(bool paused) {
    // Stored before the hooks run, so code they call sees the new state. A repeated call with the
    // same value notifies everything again.
    applicationPaused = paused;
    NotifyAll(paused, false);
}

void Engine::Quit() {
    if (quitRequested) {
        return;
    }
    // The game saves when it goes to the background and skips its teardown on quit, so a quit
    // that is not already in the background goes there first: otherwise the session is lost.
    if (!applicationPaused) {
        SetApplicationPaused(true);
    }
    // Set before the quit hooks, so a Quit called from one of them returns at once.
    quitRequested = true;
    NotifyAll(false, true);
}

} // namespace Engine
