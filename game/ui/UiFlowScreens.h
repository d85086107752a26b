// The flow's view of the interface: the state screens, the ready state's swipe tutorial and the
// loading cover, served by the window and tutorial services.
#pragma once

#include "game/flow/FlowScreens.h"

namespace BrindleGames::Windows {

class UiFlowScreens final : public Flow::FlowScreens {
public:
    explicit UiFlowScreens(Engine::Engine& engine) { (void)engine; }

    // Adds the interface's screens to the engine once.
    static UiFlowScreens& Install(Engine::Engine& engine) { return engine.GetOrAddModule<UiFlowScreens>(); }

    void ShowWindow(Flow::FlowWindow window) override;
    void HideWindow(Flow::FlowWindow window) override;
    void ShowSwipeTutorial() override;
    Engine::Component* ForceGetLoadingWindow() override;
    void AppearLoadingWindow(Engine::Component& loadingWindow) override;
    void DisappearLoadingWindow(Engine::Component& loadingWindow) override;
    bool IsLoadingWindowVisible(const Engine::Component& loadingWindow) const override;
};

} // namespace BrindleGames::Windows
