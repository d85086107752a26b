// The boot loading screen: a bar that creeps up to a limit raised step by step during start-up,
// jumps to full when a game scene has loaded, and removes itself shortly after.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Slider;
class Text;
} // namespace Engine

namespace BrindleGames {
class SetGameOpenLoadingPercentageEvent;
namespace Scenes {
class GameSceneLoadedEvent;
}
} // namespace BrindleGames

namespace BrindleGames::UI {

class GameOpenLoading final : public Engine::Component {
public:
    Engine::Ref<Engine::Slider> slider;       // editor-set
    Engine::Ref<Engine::Text> percentageText; // editor-set
    int currentPercentageLimit = 20;
    int currentPercentage = 0;

    void OnEnable() override;
    void OnDisable() override;

    void OnGameSceneLoaded(const Scenes::GameSceneLoadedEvent& e);
    void OnSetPercentage(const SetGameOpenLoadingPercentageEvent& e);

private:
    void Show(float value);
    Engine::Task Creep();
    Engine::Task RemoveShortly();
};

} // namespace BrindleGames::UI
