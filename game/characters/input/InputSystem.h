// The one way touch input reaches the game: forwards the input surface's presses and drags to
// its subscribers while input is open (from the tutorial's appearance to the level's unload),
// and announces the first accepted press of each level.
#pragma once

#include "engine/core/Math.h"
#include "game/characters/input/MulticastCallback.h"
#include "game/framework/BaseSystem.h"

namespace BrindleGames::Levels {
class LevelLoadedEvent;
class LevelUnloadedEvent;
} // namespace BrindleGames::Levels

namespace BrindleGames::GamePlay::Characters::Inputs {

namespace Events {
class TutorialAppearingCompletedEvent;
}
class InputCanvas;

class InputSystem final : public BaseSystem<InputSystem> {
public:
    MulticastCallback<Engine::Vec2> OnPanBegan;
    MulticastCallback<Engine::Vec2> OnPanExecuting;
    MulticastCallback<Engine::Vec2> OnPanEnded;
    MulticastCallback<Engine::Vec2> OnTap;
    MulticastCallback<> OnDown;
    MulticastCallback<> OnUp;

    bool isFirstInputGiven = false;
    bool canGetInput = false;

    bool IsEnabled() const { return canGetInput; }

    void Initialize() override;
    void DeInitialize() override;
    void Start() override;

    void PointerDown();
    void PointerUp();
    void PointerClick(Engine::Vec2 point);
    void DragStart(Engine::Vec2 delta);
    void DragExecuting(Engine::Vec2 delta);
    void DragEnd(Engine::Vec2 delta);
    void FirstInputCheck();

    void OnLevelLoaded(const Levels::LevelLoadedEvent& event);
    void OnLevelUnloaded(const Levels::LevelUnloadedEvent& event);
    void OnTutorialAppearingCompleted(const Events::TutorialAppearingCompletedEvent& event);

    // The input surface, found in the scene on first use.
    InputCanvas* GetInputCanvas();

private:
    Engine::Ref<InputCanvas> _inputCanvas;
};

} // namespace BrindleGames::GamePlay::Characters::Inputs
