/*
 * Brings the loading window in or out through the current engine's flow screens and lets a task
 * wait until the change is complete. The two tasks bracket a load, and the loading type decides
 * which of them acts.
 */
#include "game/flow/LoadingCover.h"

#include "engine/core/Engine.h"
#include "game/flow/FlowScreens.h"

namespace BrindleGames::Flow {

using Windows::LoadingType;

Engine::Component* ForceGetLoadingWindow() {
    FlowScreens* screens = FlowScreens::Of(Engine::Engine::Current());
    return screens ? screens->ForceGetLoadingWindow() : nullptr;
}

Engine::Task AppearLoadingCover(Engine::Component* loadingWindow, LoadingType loadingType) {
    FlowScreens* screens = FlowScreens::Of(Engine::Engine::Current());
    // Missing screens or a missing window end the task at once, so the caller's load still goes
    // ahead, just uncovered.
    if (!screens || !loadingWindow || (loadingType != LoadingType::InAndOut && loadingType != LoadingType::InOnly)) {
        co_return;
    }
    Engine::Ref<Engine::Component> window(loadingWindow);
    screens->AppearLoadingWindow(*loadingWindow);
    // A cover destroyed meanwhile ends the wait rather than holding the load for ever.
    co_await Engine::Until([&window, screens] { return !window || screens->IsLoadingWindowVisible(*window); });
}

Engine::Task DisappearLoadingCover(Engine::Component* loadingWindow, LoadingType loadingType) {
    FlowScreens* screens = FlowScreens::Of(Engine::Engine::Current());
    if (!screens || !loadingWindow || (loadingType != LoadingType::InAndOut && loadingType != LoadingType::OutOnly)) {
        co_return;
    }
    // Held as a reference that turns null on destruction, because the raw pointer could dangle
    // while the wait spans frames.
    Engine::Ref<Engine::Component> window(loadingWindow);
    screens->DisappearLoadingWindow(*loadingWindow);
    co_await Engine::Until([&window, screens] { return !window || !screens->IsLoadingWindowVisible(*window); });
}

} // namespace BrindleGames::Flow
