/*
 * Binds the buttons of the won and failed screens as each window initialises, and loads a level on
 * a press. Both handlers end in the same FlowLink call, so which level loads is decided there and
 * not by the screen.
 */
#include "game/ui/screens/ScreenWindows.h"

#include "engine/ui/Button.h"
#include "game/ui/FlowLink.h"

namespace BrindleGames::Windows::MainUISystem {

namespace {
// Templates cannot author listeners, so each screen binds its own button when it is made.
template <class W> void Bind(Engine::Button* button, W& window, void (W::*operation)()) {
    // A window whose button is unset simply gets no listener.
    if (button) {
        // Resolved at click time, so a click after the window is gone does nothing.
        Engine::Ref<W> self(&window);
        button->onClick.AddListener([self, operation] {
            if (W* w = self.Get()) {
                (w->*operation)();
            }
        });
    }
}
} // namespace

void GameWonWindow::Initialize() {
    BaseWindow::Initialize();
    Bind(nextButton.Get(), *this, &GameWonWindow::_NextButton);
}

void GameWonWindow::_NextButton() {
    SetBlocksRaycasts(true);
    FlowLink::SetAndLoadLevel();
}

void GameFailedWindow::Initialize() {
    BaseWindow::Initialize();
    Bind(retryButton.Get(), *this, &GameFailedWindow::_RetryButton);
}

void GameFailedWindow::_RetryButton() {
    SetActiveBlocker(true);
    FlowLink::SetAndLoadLevel();
}

} // namespace BrindleGames::Windows::MainUISystem
