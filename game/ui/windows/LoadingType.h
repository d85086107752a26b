// The contract through which level and scene
// loading bring the cover in and out.
#pragma once

#include "engine/core/Task.h"
#include "game/flow/FlowLoadingType.h"

namespace BrindleGames::Windows {

class LoadingWindow;

class ILoadingApperable {
public:
    virtual ~ILoadingApperable() = default;
    virtual Engine::Task AppearLoadingWindow(LoadingWindow* loadingWindow, LoadingType loadingType) = 0;
    virtual Engine::Task DisappearLoadingWindow(LoadingWindow* loadingWindow, LoadingType loadingType) = 0;
};

// The behaviour every implementer shares: bring the cover in and wait until it is visible (for
// InAndOut and InOnly), or take it out and wait until it is hidden (InAndOut and OutOnly); any
// other type, or no window, finishes at once without touching the window.
Engine::Task AppearLoadingCover(LoadingWindow* loadingWindow, LoadingType loadingType);
Engine::Task DisappearLoadingCover(LoadingWindow* loadingWindow, LoadingType loadingType);

} // namespace BrindleGames::Windows
