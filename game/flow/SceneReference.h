// Names a scene by its path in the build ("scenes/Game.json").
#pragma once

#include <string>

namespace BrindleGames::Scenes {

struct SceneReference {
    std::string scenePath; // editor-set

    const std::string& ScenePath() const { return scenePath; }
    void SetScenePath(std::string value) { scenePath = std::move(value); }
    operator const std::string&() const { return scenePath; }
};

} // namespace BrindleGames::Scenes
