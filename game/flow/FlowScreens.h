// The windows and tutorials that the game flow brings up, as the flow sees them. The interface layer
// installs one into the engine; without one the flow runs on and simply shows nothing, which is what
// the flow's own tests and tools want.
#pragma once

#include "engine/core/Engine.h"

namespace BrindleGames::Flow {

// The screens that follow the game state.
enum class FlowWindow { MainMenu, GamePlay, GameWon, GameFailed };

class FlowScreens : public Engine::EngineModule {
public:
    // The engine's screens, or none.
    static FlowScreens* Of(Engine::Engine& engine) { return engine.GetModule<FlowScreens>(); }

    // Finds or creates the window and shows it with its own timing.
    virtual void ShowWindow(FlowWindow window) = 0;
    // Hides a live window and deactivates it when it is gone; nothing when there is none.
    virtual void HideWindow(FlowWindow window) = 0;
    // The ready state's swipe hand tutorial, taken from its pool and shown at once.
    virtual void ShowSwipeTutorial() = 0;

    // The loading cover, found or created; none when it has no template.
    virtual Engine::Component* ForceGetLoadingWindow() = 0;
    // Fades the cover in (with its own timing) and out (left active, so the next load finds it).
    virtual void AppearLoadingWindow(Engine::Component& loadingWindow) = 0;
    virtual void DisappearLoadingWindow(Engine::Component& loadingWindow) = 0;
    virtual bool IsLoadingWindowVisible(const Engine::Component& loadingWindow) const = 0;
};

} // namespace BrindleGames::Flow
