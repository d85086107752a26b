// The level label of the in-play screen: "Level N" with the highest level reached.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Text;
}
namespace BrindleGames::Levels {
class LevelLoadedEvent;
}

namespace BrindleGames::GamePlay::UI {

class LevelPanel final : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::Text> levelText;

    void OnEnable() override;
    void OnDisable() override;
    void OnLevelLoaded(const Levels::LevelLoadedEvent& event);

private:
    void Refresh();
};

} // namespace BrindleGames::GamePlay::UI
