// Scenes and the scene manager: scenes open additively or alone, at once or over frames, and close
// over frames; one is active and receives new objects; objects marked persistent survive them all.
#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Engine;
class SceneObject;

enum class LoadSceneMode { Single, Additive };

class Scene final : public Object {
public:
    Scene(std::string name, std::string path, int buildIndex) : name(std::move(name)), path(std::move(path)),
                                                                buildIndex(buildIndex) {}
    ~Scene() override;

    const std::string& Name() const { return name; }
    const std::string& Path() const { return path; }
    // Index in the build list, or -1.
    int BuildIndex() const { return buildIndex; }
    bool IsLoaded() const { return loaded; }

    int RootCount() const { return static_cast<int>(roots.size()); }
    SceneObject& GetRoot(int index) const { return *roots[static_cast<size_t>(index)]; }
    SceneObject* FindRoot(std::string_view rootName) const;

private:
    friend class Engine;
    friend class SceneManager;
    friend class Transform;

    std::string name;
    std::string path;
    int buildIndex;
    bool loaded = false;
    bool unloading = false;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

// Progress of an asynchronous scene load or unload; completes on a later frame.
class AsyncOperation {
public:
    bool IsDone() const { return done; }
    float Progress() const { return progress; }
    // Failed operations are done too; Error says why.
    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }
    // Called when done (at once if it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneManager;
    void Complete(std::string failure = {});

    bool done = false;
    float progress = 0.f;
    std::string error;
    std::vector<std::function<void(AsyncOperation&)>> callbacks;
};

struct SceneInfo {
    std::string name;
    std::string path;
};

class SceneManager {
public:
    // Fills a new scene from its path; returns false with an error message to refuse the load.
    using Loader = std::function<bool(Engine& engine, Scene& scene, std::string& error)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void SetLoader(Loader loader) { this->loader = std::move(loader); }
    void SetBuildScenes(std::vector<SceneInfo> scenes) { buildScenes = std::move(scenes); }
    int SceneCountInBuild() const { return static_cast<int>(buildScenes.size()); }
    const SceneInfo* BuildScene(int index) const;

    // nameOrPath is a build-list name or path. Single mode closes every other open scene first.
    // Returns the new scene, or none with an error logged.
    Scene* LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // The load happens at the start of the next frame; the operation is done then.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    // The scene's objects are destroyed at the start of the next frame.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    Scene* ActiveScene() const { return active.Get(); }
    bool SetActiveScene(Scene& scene);
    // Open scenes in the order they were opened; the persistent scene is not among them.
    int SceneCount() const { return static_cast<int>(scenes.size()); }
    Scene& GetSceneAt(int index) const { return *scenes[static_cast<size_t>(index)]; }
    Scene* GetSceneByName(std::string_view name) const;
    // Where objects marked DontDestroyOnLoad live.
    Scene& PersistentScene() { return *persistent; }

    // Notifications, called inside the engine's guard.
    std::vector<std::function<void(Scene&, LoadSceneMode)>> sceneLoaded;
    std::vector<std::function<void(Scene&)>> sceneUnloaded;
    std::vector<std::function<void(Scene* previous, Scene& next)>> activeSceneChanged;

    // Runs the queued asynchronous operations; the engine calls it at the start of every frame.
    void ProcessPending();
    // Closes every scene at once; used when the engine shuts down.
    void CloseAll();

private:
    struct Pending {
        bool load;
        std::string nameOrPath;
        LoadSceneMode mode;
        Ref<Scene> scene;
        std::shared_ptr<AsyncOperation> operation;
    };
    bool Resolve(std::string_view nameOrPath, SceneInfo& info, int& buildIndex) const;
    Scene* Open(const SceneInfo& info, int buildIndex, LoadSceneMode mode, std::string& error);
    void Close(Scene& scene);

    Engine& engine;
    Loader loader;
    std::vector<SceneInfo> buildScenes;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    Ref<Scene> active;
    std::vector<Pending> pending;
};

} // namespace Engine
