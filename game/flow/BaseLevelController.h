// Base of the level controllers: the sequence that brings one kind of level (T) into play behind the
// loading cover, after the previous controller has cleared its own, and reports back to the level
// system. The concrete controllers say what building and clearing a level mean.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/flow/ILevelController.h"
#include "game/flow/ILoadingApperable.h"
#include "game/flow/ILevelSystem.h"
#include "game/flow/ISceneSystem.h"
#include "game/flow/Level.h"
#include "game/flow/LoadingCover.h"
#include "game/framework/AppSystem.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace BrindleGames::Levels {

// The registry lookups the controllers need, kept out of this header so it does not pull the systems in.
ILevelSystem* FindLevelSystem();
Scenes::ISceneSystem* FindSceneSystem();

template <class T> class BaseLevelController : public Engine::Component, public ILevelController, public Windows::ILoadingApperable {
public:
    const Scenes::SceneReference& SceneReference() const { return sceneReference; }
    T* CurrentLevel() const { return currentLevel; }

    void Awake() override { Initialize(); }
    virtual void Initialize() {}

    Engine::Task LoadLevelAssetsAndConfiguration() override { co_await Engine::NextFrame(); }
    Engine::Task UnLoadLevelAssetsAndConfiguration() override { co_await Engine::NextFrame(); }

    // One load at a time: a load asked for while this controller is still loading is refused, or
    // the two would build two levels side by side.
    void LoadLevel(ILevel* level, ILevelController* previousLevelController) final {
        T* typed = dynamic_cast<T*>(level);
        if (!typed) {
            throw std::invalid_argument("A level controller was given a level of another class");
        }
        if (IsLoading()) {
            Engine::Debug::LogWarning("A level is still loading; the request to load '" + typed->Key() +
                                      "' is ignored.");
            return;
        }
        currentLevel = typed;
        Engine::Ref<ILevelController> previous(previousLevelController);
        if (sessionFirstOpen) {
            loading = StartTask(LoadTask(Windows::LoadingType::None, previous));
            sessionFirstOpen = false;
        } else {
            loading = StartTask(LoadTask(Windows::LoadingType::InOnly, previous));
        }
    }

    // From LoadLevel until the level is reported loaded, or its load has failed.
    bool IsLoading() const override { return loading.IsRunning(); }

    Engine::Task AppearLoadingWindow(Engine::Component* loadingWindow, Windows::LoadingType loadingType) override {
        return Flow::AppearLoadingCover(loadingWindow, loadingType);
    }
    Engine::Task DisappearLoadingWindow(Engine::Component* loadingWindow, Windows::LoadingType loadingType) override {
        return Flow::DisappearLoadingCover(loadingWindow, loadingType);
    }

    // The first load of each controller class after start-up shows no cover coming in; a new engine
    // in the same process (tests, tools) starts a new session.
    static bool SessionFirstOpen() { return sessionFirstOpen; }
    static void ResetForNewEngine() { sessionFirstOpen = true; }

protected:
    // Every controller of the game builds in the first game scene.
    void UseFirstGameScene() {
        const auto& scenes = SceneSystem()->GameScenes();
        if (scenes.empty()) {
            throw std::out_of_range("The scene system lists no game scene to build levels in");
        }
        sceneReference = scenes.front();
    }

    Scenes::ISceneSystem* SceneSystem() {
        if (!_sceneSystem) {
            _sceneSystem = FindSceneSystem();
        }
        return _sceneSystem;
    }
    ILevelSystem* LevelSystem() {
        if (!_levelSystem) {
            _levelSystem = FindLevelSystem();
        }
        return _levelSystem;
    }

    T* currentLevel = nullptr;
    Scenes::SceneReference sceneReference;

private:
    // The whole load is this one task, so that whatever ends it (a failure included) ends the load.
    Engine::Task LoadTask(Windows::LoadingType loadingType, Engine::Ref<ILevelController> previous) {
        Engine::Ref<Engine::Component> window(Flow::ForceGetLoadingWindow());
        co_await Engine::RunTask(AppearLoadingWindow(window.Get(), loadingType));
        // A part that fails to clear the previous level is logged where it failed; the new level is
        // built all the same, or the cover would stay up over a game that can no longer go on.
        if (ILevelController* p = previous.Get()) {
            try {
                co_await Engine::RunTask(p->UnLoadLevelAssetsAndConfiguration());
            } catch (const Engine::TaskAborted&) {
                Engine::Debug::LogError("Clearing the previous level failed (see above); '" + LevelName() +
                                        "' is loaded all the same.");
            }
        }
        co_await Engine::RunTask(Brindle::GetSystem<App::AppSystem>()->CleanMemory());
        LevelSystem()->LevelUnLoaded();
        const std::string path = sceneReference.ScenePath();
        if (!SceneSystem()->IsSceneOpen(path)) {
            // 1 opened, -1 failed; a scene system gone before it answered drops both callbacks.
            auto outcome = std::make_shared<int>(0);
            SceneSystem()->LoadScene(
                path, 0, Windows::LoadingType::None, [outcome] { *outcome = 1; }, [outcome] { *outcome = -1; });
            co_await Engine::Until([&outcome] { return *outcome != 0 || outcome.use_count() == 1; });
            if (*outcome != 1) {
                Engine::Debug::LogError("Level '" + LevelName() + "' is not loaded: its game scene '" + path +
                                        "' could not be opened.");
                StartTask(DisappearLoadingWindow(Flow::ForceGetLoadingWindow(), Windows::LoadingType::OutOnly));
                co_return;
            }
        }
        co_await Engine::RunTask(SceneLoadedTask());
    }

    Engine::Task SceneLoadedTask() {
        try {
            co_await Engine::RunTask(LoadLevelAssetsAndConfiguration());
        } catch (const Engine::TaskAborted&) {
            // Played as far as it was built: a game left under the cover cannot be played at all.
            Engine::Debug::LogError("Level '" + LevelName() + "' was not fully built (see above).");
        }
        LevelSystem()->LevelLoaded(currentLevel, nullptr);
        // Not awaited: the ready state begins while the cover fades.
        StartTask(DisappearLoadingWindow(Flow::ForceGetLoadingWindow(), Windows::LoadingType::OutOnly));
    }

    std::string LevelName() const {
        return currentLevel ? (currentLevel->Key().empty() ? currentLevel->ID() : currentLevel->Key()) : std::string();
    }

    Engine::TaskHandle loading;
    static inline bool sessionFirstOpen = true;
    Scenes::ISceneSystem* _sceneSystem = nullptr;
    ILevelSystem* _levelSystem = nullptr;
};

} // namespace BrindleGames::Levels
