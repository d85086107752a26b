// The screens that follow the game state: main menu, in-play screen, won and failed screens. The
// won and failed screens carry the button that loads the next (or the same) level.
#pragma once

#include "game/ui/windows/BaseWindow.h"

namespace Engine {
class Button;
}

namespace BrindleGames::Windows::MainUISystem {

class MainMenuWindow final : public BaseWindow {};

class GamePlayWindow final : public BaseWindow {};

class GameWonWindow final : public BaseWindow {
public:
    // Editor-set: the button bound to _NextButton.
    Engine::Ref<Engine::Button> nextButton;

    // Loads the level that the won level advanced to.
    void _NextButton();

protected:
    void Initialize() override;
};

class GameFailedWindow final : public BaseWindow {
public:
    // Editor-set: the button bound to _RetryButton.
    Engine::Ref<Engine::Button> retryButton;

    // Reloads the failed level; the blocker holds further taps off until the next appear.
    void _RetryButton();

protected:
    void Initialize() override;
};

} // namespace BrindleGames::Windows::MainUISystem
