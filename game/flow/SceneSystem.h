// Opens the permanent scenes on the first frame and then starts the first level; opens game scenes
// additively on request (optionally behind the loading cover), remembers the scenes it opened, and
// turns the engine's scene notifications into events.
#pragma once

#include "engine/core/Scene.h"
#include "game/flow/ILoadingApperable.h"
#include "game/flow/ISceneSystem.h"
#include "game/framework/BaseSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace BrindleGames::Scenes {

class SceneSystem final : public BaseSystem<SceneSystem>, public ISceneSystem, public Windows::ILoadingApperable {
public:
    // Editor-set.
    std::vector<SceneReference> permanentScenes;
    SceneReference mainScene;
    SceneReference initialScene;
    SceneReference gameArtScene;
    std::vector<SceneReference> gameScenes;
    bool makeLastAdditiveSceneActive = false;

    const std::vector<SceneReference>& GameScenes() const override { return gameScenes; }
    void LoadScene(std::string sceneName, int sceneOrderIndex, Windows::LoadingType loadingType,
                   std::function<void()> onSceneLoaded, std::function<void()> onSceneLoadFailed = {}) override;
    bool IsSceneOpen(std::string_view sceneNameOrPath) const override;
    bool IsSceneValid(std::string_view sceneNameOrPath) const override;
    void LoadGameScene();
    void LoadInitialScene();

    // The loading-cover contract: in (and wait until visible) for InAndOut and InOnly; out, left
    // active, (and wait until hidden) for InAndOut and OutOnly; otherwise done at once.
    Engine::Task AppearLoadingWindow(Engine::Component* loadingWindow, Windows::LoadingType loadingType) override;
    Engine::Task DisappearLoadingWindow(Engine::Component* loadingWindow, Windows::LoadingType loadingType) override;

    // The names of the scenes this system opened, as passed in; entry i is scene order i.
    const std::vector<std::string>& ActiveScenes() const { return activeScenes; }

    void Initialize() override;
    void DeInitialize() override;
    void Start() override;

    void OnSceneLoaded(Engine::Scene& scene);
    void OnSceneUnloaded(Engine::Scene& scene);

private:
    Engine::Task LoadSceneAdditive(std::string sceneName, int sceneOrderIndex, std::function<void()> onSceneLoaded,
                                   std::function<void()> onSceneLoadFailed);
    Engine::Task LoadSceneBehindLoading(std::string sceneName, int sceneOrderIndex, Windows::LoadingType loadingType,
                                        std::function<void()> onSceneLoaded, std::function<void()> onSceneLoadFailed);
    Engine::Task LoadLevelAtEndOfFrame();
    bool IsGameScene(const Engine::Scene& scene) const;
    Engine::Scene* FindOpenScene(std::string_view sceneNameOrPath) const;

    std::vector<std::shared_ptr<Engine::AsyncOperation>> loadingOperations;
    std::vector<std::string> activeScenes;
};

} // namespace BrindleGames::Scenes
