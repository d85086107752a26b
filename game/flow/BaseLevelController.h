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

    void LoadLevel(ILevel* level, ILevelController* previousLevelController) final {
        T* typed = dynamic_cast<T*>(level);
        if (!typed) {
            throw std::invalid_argument("A level controller was given a level of another class");
        }
        currentLevel = typed;
        Engine::Ref<ILevelController> previous(previousLevelController);
        if (sessionFirstOpen) {
            StartTask(LoadTask(Windows::LoadingType::None, previous));
            sessionFirstOpen = false;
        } else {
            StartTask(LoadTask(Windows::LoadingType::InOnly, previous));
        }
    }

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
    Engine::Task LoadTask(Windows::LoadingType loadingType, Engine::Ref<ILevelController> previous) {
        Engine::Ref<Engine::Component> window(Flow::ForceGetLoadingWindow());
        co_await Engine::RunTask(AppearLoadingWindow(window.Get(), loadingType));
        if (ILevelController* p = previous.Get()) {
            co_await Engine::RunTask(p->UnLoadLevelAssetsAndConfiguration());
        }
        co_await Engine::RunTask(Brindle::GetSystem<App::AppSystem>()->CleanMemory());
        LevelSystem()->LevelUnLoaded();
        const std::string path = sceneReference.ScenePath();
        if (SceneSystem()->IsSceneOpen(path)) {
            StartTask(SceneLoadedTask());
        } else {
            Engine::Ref<BaseLevelController> self(this);
            SceneSystem()->LoadScene(path, 0, Windows::LoadingType::None, [self] {
                if (BaseLevelController* controller = self.Get()) {
                    controller->StartTask(controller->SceneLoadedTask());
                }
            });
        }
    }

    Engine::Task SceneLoadedTask() {
        co_await Engine::RunTask(LoadLevelAssetsAndConfiguration());
        LevelSystem()->LevelLoaded(currentLevel, nullptr);
        // Not awaited: the ready state begins while the cover fades.
        StartTask(DisappearLoadingWindow(Flow::ForceGetLoadingWindow(), Windows::LoadingType::OutOnly));
    }

    static inline bool sessionFirstOpen = true;
    Scenes::ISceneSystem* _sceneSystem = nullptr;
    ILevelSystem* _levelSystem = nullptr;
};

} // namespace BrindleGames::Levels
