/*
 * Opens and closes scenes and keeps track of the active one. Immediate loads go straight to Open,
 * while asynchronous requests wait in a queue until ProcessPending runs them through the same Open
 * and Close. Open has the loader fill the scene, activates its roots, settles the active scene and
 * then notifies; Close destroys the roots, takes the scene off the list, notifies and passes the
 * active role on. Callbacks run inside Guard, so one that throws does not stop the rest.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace Engine {

// Defined here because destroying the roots needs the complete SceneObject type.
Scene::~Scene() = default;

SceneObject* Scene::FindRoot(std::string_view rootName) const {
    for (const auto& r : roots) {
        if (r->Name() == rootName) {
            return r.get();
        }
    }
    return nullptr;
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done) {
        Guard("async operation callback", [&] { callback(*this); });
    } else {
        callbacks.push_back(std::move(callback));
    }
}

// An empty failure means success, as Failed looks only at the error text. The state is final
// before any callback runs, so a callback can read it, and one that registers another has it
// called at once.
void AsyncOperation::Complete(std::string failure) {
    done = true;
    progress = 1.f;
    error = std::move(failure);
    auto pendingCallbacks = std::move(callbacks);
    callbacks.clear();
    for (auto& cb : pendingCallbacks) {
        Guard("async operation callback", [&] { cb(*this); });
    }
}

SceneManager::SceneManager(Engine& e) : engine(e) {
    // Kept apart from the scenes list, so Single loads and name lookups do not reach it.
    persistent = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
    persistent->loaded = true;
}

SceneManager::~SceneManager() = default;

const SceneInfo* SceneManager::BuildScene(int index) const {
    if (index < 0 || index >= SceneCountInBuild()) {
        return nullptr;
    }
    return &buildScenes[static_cast<size_t>(index)];
}

bool SceneManager::Resolve(std::string_view nameOrPath, SceneInfo& info, int& buildIndex) const {
    // The first entry whose name or path matches wins, so a name used twice finds the earlier one.
    for (size_t i = 0; i < buildScenes.size(); ++i) {
        if (buildScenes[i].name == nameOrPath || buildScenes[i].path == nameOrPath) {
            info = buildScenes[i];
            buildIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes) {
        if (s->name == name) {
            return s.get();
        }
    }
    return nullptr;
}

// Refuses a scene that is not loaded and the persistent one. Choosing the scene that is already
// active succeeds without a notification.
bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.loaded || &scene == persistent.get()) {
        return false;
    }
    Scene* previous = active.Get();
    if (previous == &scene) {
        return true;
    }
    // Set before the callbacks, so that ActiveScene already returns the new scene inside them;
    // previous may be null.
    active = &scene;
    for (auto& cb : activeSceneChanged) {
        Guard("activeSceneChanged", [&] { cb(previous, scene); });
    }
    return true;
}

Scene* SceneManager::Open(const SceneInfo& info, int buildIndex, LoadSceneMode mode, std::string& error) {
    // The other scenes close before the loader runs, so a failed Single load does not bring them
    // back.
    if (mode == LoadSceneMode::Single) {
        while (!scenes.empty()) {
            Close(*scenes.back());
        }
    }
    scenes.push_back(std::make_unique<Scene>(info.name, info.path, buildIndex));
    Scene& scene = *scenes.back();
    bool ok = true;
    if (loader) {
        // Both results count: Guard returns false when the loader throws, which leaves the inner
        // ok at true, and the inner ok is false when the loader refuses. Without a loader the
        // scene opens empty.
        ok = Guard("scene loader", [&] { ok = loader(engine, scene, error); }) && ok;
    }
    if (!ok) {
        // The text must not stay empty, or an asynchronous load that failed would read as a
        // success.
        if (error.empty()) {
            error = "the scene loader failed";
        }
        // Drop whatever the loader managed to build; nothing of it has run yet.
        scene.roots.clear();
        scenes.pop_back();
        return nullptr;
    }
    // SetActiveScene rejects a scene without this flag, so it has to be set before the call below.
    scene.loaded = true;
    // Hooks run only now that the whole scene is there, roots in order; every object reads as
    // active before the first hook, as within one tree.
    for (int i = 0; i < scene.RootCount(); ++i) {
        engine.MarkActive(scene.GetRoot(i));
    }
    // The count is read again on each pass, so a root appended while hooks run is reached too.
    for (int i = 0; i < scene.RootCount(); ++i) {
        engine.RunActivation(scene.GetRoot(i));
    }
    // An additive scene becomes active only when no other scene is.
    if (!active || mode == LoadSceneMode::Single) {
        SetActiveScene(scene);
    }
    for (auto& cb : sceneLoaded) {
        Guard("sceneLoaded", [&] { cb(scene, mode); });
    }
    return &scene;
}

Scene* SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    SceneInfo info;
    int index = -1;
    if (!Resolve(nameOrPath, info, index)) {
        Debug::LogError("Scene '" + std::string(nameOrPath) + "' is not in the build list.");
        return nullptr;
    }
    std::string error;
    Scene* scene = Open(info, index, mode, error);
    if (!scene) {
        Debug::LogError("Scene '" + info.name + "' (" + info.path + ") could not be loaded: " + error);
    }
    return scene;
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const SceneInfo* info = BuildScene(buildIndex);
    if (!info) {
        Debug::LogError("Scene build index " + std::to_string(buildIndex) + " is out of range.");
        return nullptr;
    }
    // The path is preferred because Resolve searches the list again and a shared name could find
    // another entry.
    return LoadScene(info->path.empty() ? info->name : info->path, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    pending.push_back({true, std::string(nameOrPath), mode, {}, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<AsyncOperation>();
    // The weak reference lets the queue notice a scene that was closed in the meantime.
    pending.push_back({false, scene.name, LoadSceneMode::Additive, Ref<Scene>(&scene), op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    if (Scene* s = GetSceneByName(name)) {
        return UnloadSceneAsync(*s);
    }
    // Failure is known at once, so the operation comes back already done and a callback added
    // later runs immediately.
    auto op = std::make_shared<AsyncOperation>();
    Debug::LogError("Cannot unload scene '" + std::string(name) + "': it is not open.");
    op->Complete("scene '" + std::string(name) + "' is not open");
    return op;
}

void SceneManager::ProcessPending() {
    if (pending.empty()) {
        return;
    }
    // The queue is moved out first, so requests made by callbacks do not disturb this loop and
    // wait for the next call.
    auto work = std::move(pending);
    pending.clear();
    for (Pending& p : work) {
        if (p.load) {
            // Progress stays at 0.9 while the scene opens; Complete sets it to 1, on failure as
            // well.
            p.operation->progress = 0.9f;
            SceneInfo info;
            int index = -1;
            if (!Resolve(p.nameOrPath, info, index)) {
                Debug::LogError("Scene '" + p.nameOrPath + "' is not in the build list.");
                p.operation->Complete("scene '" + p.nameOrPath + "' is not in the build list");
                continue;
            }
            std::string error;
            if (!Open(info, index, p.mode, error)) {
                Debug::LogError("Scene '" + info.name + "' (" + info.path + ") could not be loaded: " + error);
                p.operation->Complete(error);
                continue;
            }
            p.operation->Complete();
        } else {
            // This happens when a Single load earlier in the same batch has closed the scene; the
            // unload then completes as failed.
            Scene* scene = p.scene.Get();
            if (!scene) {
                p.operation->Complete("the scene was closed already");
                continue;
            }
            Close(*scene);
            p.operation->Complete();
        }
    }
}

void SceneManager::Close(Scene& scene) {
    // A nested call for a scene already closing returns here, leaving the work to the outer call.
    if (scene.unloading) {
        return;
    }
    scene.unloading = true;
    // Last root first, so that what was built later goes first.
    while (!scene.roots.empty()) {
        // DestroyRoot has to take the root off the list, or the loop would not end.
        engine.DestroyRoot(*scene.roots.back());
    }
    scene.loaded = false;
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes.end()) {
        return;
    }
    // Ownership moves to a local, so the scene is off the list but still alive for the
    // sceneUnloaded callbacks; it is freed when this function returns.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes.erase(it);
    for (auto& cb : sceneUnloaded) {
        Guard("sceneUnloaded", [&] { cb(*owned); });
    }
    if (active.Get() == owned.get() || !active) {
        // Cleared first, so that activeSceneChanged receives null as previous and not the closing
        // scene. The scene opened earliest is next in line.
        active.Reset();
        if (!scenes.empty()) {
            SetActiveScene(*scenes.front());
        }
    }
}

// Queued operations are dropped without completing, so their callbacks do not run. Persistent
// objects go last, after the other scenes have closed.
void SceneManager::CloseAll() {
    pending.clear();
    while (!scenes.empty()) {
        Close(*scenes.back());
    }
    while (!persistent->roots.empty()) {
        engine.DestroyRoot(*persistent->roots.back());
    }
}

} // namespace Engine
