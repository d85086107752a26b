// The scene system as the level controllers use it: the game scenes, and opening one additively.
#pragma once

#include "game/flow/FlowLoadingType.h"
#include "game/flow/SceneReference.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace BrindleGames::Scenes {

class ISceneSystem {
public:
    virtual ~ISceneSystem() = default;
    virtual const std::vector<SceneReference>& GameScenes() const = 0;
    // Opens the scene additively as scene order sceneOrderIndex, closing what this system opened at
    // that order and above first; onSceneLoaded (may be empty) runs when it is in place. A scene
    // that is not in the build or could not be opened is logged and runs onSceneLoadFailed (may be
    // empty) instead.
    virtual void LoadScene(std::string sceneName, int sceneOrderIndex, Windows::LoadingType loadingType,
                           std::function<void()> onSceneLoaded, std::function<void()> onSceneLoadFailed = {}) = 0;
    virtual bool IsSceneOpen(std::string_view sceneNameOrPath) const = 0;
    virtual bool IsSceneValid(std::string_view sceneNameOrPath) const = 0;
};

} // namespace BrindleGames::Scenes
