/*
 * Brings the loading cover in or out for a flow step and holds the caller until the change is
 * complete. Each function checks the loading type, starts the window's own sequence and then polls
 * IsVisible, which changes only near the end of that sequence.
 */
#include "game/ui/windows/LoadingType.h"

#include "engine/core/Object.h"
#include "game/ui/windows/LoadingWindow.h"

namespace BrindleGames::Windows {

Engine::Task AppearLoadingCover(LoadingWindow* loadingWindow, LoadingType loadingType) {
    if (!loadingWindow || (loadingType != LoadingType::InAndOut && loadingType != LoadingType::InOnly)) {
        co_return;
    }
    // The Ref reads as null if the window is destroyed meanwhile, which ends the wait instead of
    // leaving the caller stuck.
    Engine::Ref<LoadingWindow> window(loadingWindow);
    window->Appear();
    // Captured by reference: g++ 12 destroys a co_await temporary's captures twice.
    co_await Engine::Until([&window] { return !window || window->IsVisible(); });
}

Engine::Task DisappearLoadingCover(LoadingWindow* loadingWindow, LoadingType loadingType) {
    if (!loadingWindow || (loadingType != LoadingType::InAndOut && loadingType != LoadingType::OutOnly)) {
        co_return;
    }
    Engine::Ref<LoadingWindow> window(loadingWindow);
    window->Disappear({}, {}, false);
    co_await Engine::Until([&window] { return !window || !window->IsVisible(); });
}

} // namespace BrindleGames::Windows
