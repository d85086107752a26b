/*
 * Turns the flow's requests into calls on the window and tutorial services. State screens are
 * chosen by an enum value that WithScreen maps to a window class. The loading cover instead
 * travels as a plain component: the caller gets it from ForceGetLoadingWindow and passes it back
 * to the other loading calls. No service is kept between calls, and a missing one turns the
 * request into a no-op or a null result.
 */
#include "game/ui/UiFlowScreens.h"

#include "game/ui/screens/ScreenWindows.h"
#include "game/ui/tutorials/SwipeHandTutorial.h"
#include "game/ui/tutorials/TutorialSystem.h"
#include "game/ui/windows/LoadingWindow.h"
#include "game/ui/windows/WindowSystem.h"

namespace BrindleGames::Windows {

namespace {
using namespace MainUISystem;

// Picks a window class at run time for code that needs it at compile time. The null pointer is
// just a type tag: the action reads its type and must never dereference it.
template <class F> void WithScreen(Flow::FlowWindow window, F&& action) {
    WindowSystem* windows = Brindle::GetSystem<WindowSystem>();
    if (!windows) {
        return;
    }
    switch (window) {
    case Flow::FlowWindow::MainMenu: action(*windows, static_cast<MainMenuWindow*>(nullptr)); break;
    case Flow::FlowWindow::GamePlay: action(*windows, static_cast<GamePlayWindow*>(nullptr)); break;
    case Flow::FlowWindow::GameWon: action(*windows, static_cast<GameWonWindow*>(nullptr)); break;
    case Flow::FlowWindow::GameFailed: action(*windows, static_cast<GameFailedWindow*>(nullptr)); break;
    }
}
} // namespace

void UiFlowScreens::ShowWindow(Flow::FlowWindow window) {
    WithScreen(window, [](WindowSystem& windows, auto* tag) {
        using W = std::remove_pointer_t<decltype(tag)>;
        // The tag's type with the pointer removed is the class to fetch: GameWon arrives as
        // GameWonWindow*, so W is GameWonWindow.
        IWindowExtentions::Show(windows.ForceGet<W>());
    });
}

// Hidden screens are deactivated, and the next show brings the same copy back.
void UiFlowScreens::HideWindow(Flow::FlowWindow window) {
    WithScreen(window, [](WindowSystem& windows, auto* tag) {
        using W = std::remove_pointer_t<decltype(tag)>;
        // Get may find no such window, and then there is nothing to hide.
        if (W* found = windows.Get<W>()) {
            found->Disappear({}, {}, true);
        }
    });
}

void UiFlowScreens::ShowSwipeTutorial() {
    if (auto* tutorials = Brindle::GetSystem<Tutorial::TutorialSystem>()) {
        IWindowExtentions::Show(tutorials->ForceGet<Tutorial::SwipeHandTutorial>());
    }
}

// Returns null without a window service, so callers must check before passing the result on by
// reference.
Engine::Component* UiFlowScreens::ForceGetLoadingWindow() {
    WindowSystem* windows = Brindle::GetSystem<WindowSystem>();
    return windows ? windows->ForceGet<LoadingWindow>() : nullptr;
}

void UiFlowScreens::AppearLoadingWindow(Engine::Component& loadingWindow) {
    // A component of another class is ignored, since the flow knows the cover only by its base
    // type.
    if (auto* cover = dynamic_cast<LoadingWindow*>(&loadingWindow)) {
        cover->Appear();
    }
}

void UiFlowScreens::DisappearLoadingWindow(Engine::Component& loadingWindow) {
    if (auto* cover = dynamic_cast<LoadingWindow*>(&loadingWindow)) {
        cover->Disappear({}, {}, false);
    }
}

bool UiFlowScreens::IsLoadingWindowVisible(const Engine::Component& loadingWindow) const {
    auto* cover = dynamic_cast<const LoadingWindow*>(&loadingWindow);
    return cover && cover->IsVisible();
}

} // namespace BrindleGames::Windows
