/*
 * Opens and closes scenes additively through the engine's scene manager and passes its load and
 * unload notifications on as game events. Start opens the permanent scenes and then has the level
 * system load a level; other loads run as tasks, with or without the loading cover. activeScenes
 * lists what LoadSceneAdditive has opened, and a position in it is the scene order that callers
 * name. Permanent scenes are not entered there, so a later load does not close them.
 * loadingOperations holds the loads those tasks still have running.
 */
#include "game/flow/SceneSystem.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "game/flow/LevelSystem.h"
#include "game/flow/LoadingCover.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/SceneEvents.h"

#include <algorithm>

namespace BrindleGames::Scenes {

using EventSystem::EventManager;
using Windows::LoadingType;

namespace {
// The scene manager's notifications are plain callbacks: this names ours so that DeInitialize can
// take exactly them out again, and reads the system weakly for a quit that skips DeInitialize.
struct SceneLoadedHook {
    Engine::Ref<SceneSystem> owner;
    void operator()(Engine::Scene& scene, Engine::LoadSceneMode) const {
        if (SceneSystem* s = owner.Get()) {
            s->OnSceneLoaded(scene);
        }
    }
};
struct SceneUnloadedHook {
    Engine::Ref<SceneSystem> owner;
    void operator()(Engine::Scene& scene) const {
        if (SceneSystem* s = owner.Get()) {
            s->OnSceneUnloaded(scene);
        }
    }
};

template <class Hook, class List> void RemoveHooks(List& hooks, const SceneSystem* owner) {
    // target gives a pointer only when the stored callable is exactly a Hook, so callbacks of
    // other owners stay in the list. Hooks whose system no longer exists are swept out along with
    // this system's own.
    std::erase_if(hooks, [owner](const auto& f) {
        const Hook* hook = f.template target<Hook>();
        return hook && (!hook->owner || hook->owner.Get() == owner);
    });
}

// The part of a path between its last '/' and its last '.'.
std::string_view NameOfPath(std::string_view path) {
    // "scenes/Game.json" gives "Game". The dot is looked for only after the folders are cut off,
    // so a dot in a folder name is not taken for the extension. The result is a view into path and
    // lives only as long as that text.
    const size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}
} // namespace

void SceneSystem::Initialize() {
    Engine::SceneManager& scenes = GetEngine().Scenes();
    scenes.sceneLoaded.push_back(SceneLoadedHook{Engine::Ref<SceneSystem>(this)});
    scenes.sceneUnloaded.push_back(SceneUnloadedHook{Engine::Ref<SceneSystem>(this)});
}

void SceneSystem::DeInitialize() {
    Engine::SceneManager& scenes = GetEngine().Scenes();
    RemoveHooks<SceneLoadedHook>(scenes.sceneLoaded, this);
    RemoveHooks<SceneUnloadedHook>(scenes.sceneUnloaded, this);
}

void SceneSystem::Start() {
    Engine::SceneManager& scenes = GetEngine().Scenes();
    for (const SceneReference& scene : permanentScenes) {
        // The first test avoids opening a second copy of a scene that is already there. These
        // loads are neither awaited nor put in loadingOperations, so the completion callbacks of
        // LoadScene do not wait for them.
        if (!IsSceneOpen(scene.ScenePath()) && IsSceneValid(scene.ScenePath())) {
            scenes.LoadSceneAsync(scene.ScenePath(), Engine::LoadSceneMode::Additive);
        }
    }
    StartTask(LoadLevelAtEndOfFrame());
}

Engine::Task SceneSystem::LoadLevelAtEndOfFrame() {
    // Puts the level load off until the end of this frame. It does not wait for the permanent
    // scenes started just before, which may still be loading.
    co_await Engine::EndOfFrame();
    Brindle::GetSystem<Levels::LevelSystem>()->ConfigureAndLoadLevel();
}

Engine::Scene* SceneSystem::FindOpenScene(std::string_view sceneNameOrPath) const {
    Engine::SceneManager& scenes = GetEngine().Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        Engine::Scene& scene = scenes.GetSceneAt(i);
        // A scene that is still loading does not count as open. Both the short name and the full
        // path are accepted, as in IsSceneValid.
        if (scene.IsLoaded() && (scene.Name() == sceneNameOrPath || scene.Path() == sceneNameOrPath)) {
            return &scene;
        }
    }
    return nullptr;
}

bool SceneSystem::IsSceneOpen(std::string_view sceneNameOrPath) const { return FindOpenScene(sceneNameOrPath) != nullptr; }

// Asks whether the scene is listed in the build, not whether it is open: for the entry
// "scenes/Game.json", both that path and "Game" are valid.
bool SceneSystem::IsSceneValid(std::string_view sceneNameOrPath) const {
    Engine::SceneManager& scenes = GetEngine().Scenes();
    for (int i = 0; i < scenes.SceneCountInBuild(); ++i) {
        const Engine::SceneInfo* info = scenes.BuildScene(i);
        if (info && (info->path == sceneNameOrPath || NameOfPath(info->path) == sceneNameOrPath)) {
            return true;
        }
    }
    return false;
}

void SceneSystem::LoadScene(std::string sceneName, int sceneOrderIndex, LoadingType loadingType,
                            std::function<void()> onSceneLoaded, std::function<void()> onSceneLoadFailed) {
    // The name and callbacks are moved into the task, which goes on running after this call has
    // returned and so must own them.
    if (loadingType == LoadingType::None) {
        StartTask(LoadSceneAdditive(std::move(sceneName), sceneOrderIndex, std::move(onSceneLoaded),
                                    std::move(onSceneLoadFailed)));
    } else {
        StartTask(LoadSceneBehindLoading(std::move(sceneName), sceneOrderIndex, loadingType, std::move(onSceneLoaded),
                                         std::move(onSceneLoadFailed)));
    }
}

void SceneSystem::LoadGameScene() {
    if (gameScenes.empty()) {
        throw std::out_of_range("SceneSystem.LoadGameScene: no game scene is listed");
    }
    // Scene order 0 makes the load first close everything in activeScenes, provided the scene at
    // the front of it is still open.
    StartTask(LoadSceneBehindLoading(gameScenes[0].ScenePath(), 0, LoadingType::InAndOut, {}, {}));
}

void SceneSystem::LoadInitialScene() {
    // OutOnly skips bringing the cover in and just takes it out after the load.
    StartTask(LoadSceneBehindLoading(initialScene.ScenePath(), 0, LoadingType::OutOnly, {}, {}));
}

Engine::Task SceneSystem::LoadSceneAdditive(std::string sceneName, int sceneOrderIndex,
                                            std::function<void()> onSceneLoaded,
                                            std::function<void()> onSceneLoadFailed) {
    // Tested before anything is closed, so an unknown name leaves the open scenes as they are.
    if (!IsSceneValid(sceneName)) {
        Engine::Debug::LogWarning(sceneName + " is not a valid scene!");
        if (onSceneLoadFailed) {
            Engine::Guard("SceneSystem.LoadScene failure", onSceneLoadFailed);
        }
        co_return;
    }
    Engine::SceneManager& scenes = GetEngine().Scenes();
    // With activeScenes holding A, B, C and order 1, C is closed, then B, and the new scene lands
    // at index 1 after A. An order equal to the size closes nothing and simply appends.
    if (sceneOrderIndex >= 0 && sceneOrderIndex < static_cast<int>(activeScenes.size()) &&
        IsSceneOpen(activeScenes[static_cast<size_t>(sceneOrderIndex)])) {
        for (int i = static_cast<int>(activeScenes.size()) - 1; i >= sceneOrderIndex; --i) {
            Engine::Scene* open = FindOpenScene(activeScenes[static_cast<size_t>(i)]);
            std::shared_ptr<Engine::AsyncOperation> closing = open ? scenes.UnloadSceneAsync(*open) : nullptr;
            // Erasing from the back keeps the lower indices valid. The entry goes before the wait,
            // so the list does not name a scene that is being closed, and it goes even when the
            // scene was no longer open.
            activeScenes.erase(activeScenes.begin() + i);
            if (closing) {
                co_await Engine::Until([&closing] { return closing->IsDone(); });
            }
        }
    }
    std::shared_ptr<Engine::AsyncOperation> opening = scenes.LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive);
    // Listed while it runs so that other LoadSceneAdditive tasks can wait for it too. It is taken
    // out before the failure test, so a failed load leaves no entry behind.
    loadingOperations.push_back(opening);
    co_await Engine::Until([&opening] { return opening->IsDone(); });
    std::erase(loadingOperations, opening);
    if (opening->Failed()) {
        // Nothing was opened: the scene is not recorded and whoever waits for it is told so.
        Engine::Debug::LogError("Scene '" + sceneName + "' could not be opened: " + opening->Error());
        if (onSceneLoadFailed) {
            Engine::Guard("SceneSystem.LoadScene failure", onSceneLoadFailed);
        }
        co_return;
    }
    activeScenes.push_back(sceneName);
    if (makeLastAdditiveSceneActive) {
        if (Engine::Scene* scene = FindOpenScene(sceneName)) {
            scenes.SetActiveScene(*scene);
        }
    }
    // Holds the completion back until no listed load is running, including those of other tasks:
    // if A and B load at the same time, A's callback also waits for B's operation. An empty list
    // satisfies all_of, so a lone load goes straight on.
    co_await Engine::Until([this] {
        return std::all_of(loadingOperations.begin(), loadingOperations.end(),
                           [](const auto& op) { return op->IsDone(); });
    });
    if (onSceneLoaded) {
        Engine::Guard("SceneSystem.LoadScene completion", onSceneLoaded);
    }
}

Engine::Task SceneSystem::LoadSceneBehindLoading(std::string sceneName, int sceneOrderIndex, LoadingType loadingType,
                                                 std::function<void()> onSceneLoaded,
                                                 std::function<void()> onSceneLoadFailed) {
    co_await Engine::EndOfFrame();
    // Held through a Ref because the window may be destroyed during the waits that follow; it is
    // read afresh for each step.
    Engine::Ref<Engine::Component> window(Flow::ForceGetLoadingWindow());
    co_await Engine::RunTask(AppearLoadingWindow(window.Get(), loadingType));
    // The callbacks run inside this task, so onSceneLoaded is called while the cover has not yet
    // been taken out. A failed load ends the task normally as well, so the cover is still removed
    // afterwards.
    co_await Engine::RunTask(LoadSceneAdditive(std::move(sceneName), sceneOrderIndex, std::move(onSceneLoaded),
                                               std::move(onSceneLoadFailed)));
    co_await Engine::RunTask(DisappearLoadingWindow(window.Get(), loadingType));
}

Engine::Task SceneSystem::AppearLoadingWindow(Engine::Component* loadingWindow, LoadingType loadingType) {
    return Flow::AppearLoadingCover(loadingWindow, loadingType);
}

Engine::Task SceneSystem::DisappearLoadingWindow(Engine::Component* loadingWindow, LoadingType loadingType) {
    return Flow::DisappearLoadingCover(loadingWindow, loadingType);
}

bool SceneSystem::IsGameScene(const Engine::Scene& scene) const {
    // Compares the full path only, unlike IsSceneOpen. A gameScenes entry holding just a short
    // name could be opened but would not be recognised here.
    return std::any_of(gameScenes.begin(), gameScenes.end(),
                       [&scene](const SceneReference& r) { return r.ScenePath() == scene.Path(); });
}

void SceneSystem::OnSceneLoaded(Engine::Scene& scene) {
    // A game scene is announced twice, with the specific event sent before the general one; other
    // scenes get the general one alone. OnSceneUnloaded keeps the same order.
    if (IsGameScene(scene)) {
        EventManager::Send(GameSceneLoadedEvent::Create(&scene));
    }
    EventManager::Send(SceneLoadedEvent::Create(&scene));
}

void SceneSystem::OnSceneUnloaded(Engine::Scene& scene) {
    if (IsGameScene(scene)) {
        EventManager::Send(GameSceneUnloadedEvent::Create(&scene));
    }
    EventManager::Send(SceneUnloadedEvent::Create(&scene));
}

} // namespace BrindleGames::Scenes
