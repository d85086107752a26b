// The loading-cover contract: whatever loads behind the cover (the level controllers, the scene
// system) brings it in and takes it out through these two frame tasks, each for the halves its
// loading type names.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/flow/FlowLoadingType.h"

namespace BrindleGames::Windows {

class ILoadingApperable {
public:
    virtual ~ILoadingApperable() = default;
    // In, and wait until it is visible, for InAndOut and InOnly; otherwise done at once.
    virtual Engine::Task AppearLoadingWindow(Engine::Component* loadingWindow, LoadingType loadingType) = 0;
    // Out (left active) and wait until it is hidden, for InAndOut and OutOnly; otherwise done at once.
    virtual Engine::Task DisappearLoadingWindow(Engine::Component* loadingWindow, LoadingType loadingType) = 0;
};

} // namespace BrindleGames::Windows
