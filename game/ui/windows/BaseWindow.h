// The base of every window: cached canvas parts, the child windows below it, the appear and
// disappear sequences with their hooks, and registration with the window service.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/ui/windows/IWindow.h"

namespace Engine {
class SceneObject;
}

namespace BrindleGames::Windows {

class BaseWindow : public Engine::Component, public virtual IWindow {
public:
    // Editor-set.
    Engine::RenderMode cameraRenderMode = Engine::RenderMode::ScreenSpaceOverlay;
    // Editor-set full-screen touch blocker, switched by SetActiveBlocker.
    Engine::Ref<Engine::SceneObject> blockerObject;

    Engine::RenderMode CameraRenderMode() const final { return cameraRenderMode; }
    bool IsInitialized() const final { return isInitialized; }
    bool IsVisible() const final { return isVisible; }
    bool IsAppearing() const final { return isAppearing; }
    bool IsDisappearing() const final { return isDisappearing; }
    Engine::CanvasGroup* CanvasGroup() final;
    Engine::Canvas* Canvas() final;
    Engine::RectTransform* RectTransform() final;
    const std::vector<Engine::Ref<IWindow>>& Windows() final;

    void SetActive(bool isActive) final;
    void SetInteractible(bool isInteractible) final;
    void Appear(OptionalSeconds delay = {}, OptionalSeconds duration = {}) final;
    void Disappear(OptionalSeconds delay, OptionalSeconds duration, bool disactivate) final;

    void SetBlocksRaycasts(bool blocksRaycasts);
    void SetActiveBlocker(bool activate);

    // Creation, first frame and destruction; subclasses that override them call the base.
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // One-time set-up on creation; subclasses call the base first.
    virtual void Initialize() {}
    virtual void OnPreAppear() {}
    virtual Engine::Task AppearProgress();
    virtual void OnAppearingComplete();
    virtual void OnPreDisappear() {}
    virtual Engine::Task DisappearProgress();
    virtual void OnDisappearingComplete() {}

    bool isInitialized = false;
    bool isVisible = false;
    bool isAppearing = false;
    bool isDisappearing = false;

private:
    Engine::Task AppearSequence(OptionalSeconds delay, OptionalSeconds duration);
    Engine::Task DisappearSequence(OptionalSeconds delay, OptionalSeconds duration, bool disactivate);
    bool AnyChild(bool (IWindow::*flag)() const);

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::RectTransform> rectTransform;
    bool rectTransformLooked = false;
    std::vector<Engine::Ref<IWindow>> windows;
    bool windowsGathered = false;
    Engine::TaskHandle appearTask;
    Engine::TaskHandle disappearTask;
};

} // namespace BrindleGames::Windows
