/*
 * Runs a pop-up's closing path: a backdrop tap calls Disappear, and its completion starts a task
 * that destroys the object once the frame ends. Initialize connects the backdrop button after the
 * base window has set itself up. The contents, graphic and button are looked up on first request
 * and kept; a lookup that found nothing is tried again on the next call.
 */
#include "game/ui/popups/BasePopUp.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace BrindleGames::Windows::PopUp {

Engine::RectTransform* BasePopUp::ContentsRectTransform() {
    if (!_contentsRectTransform) {
        Engine::Transform& own = GetSceneObject().GetTransform();
        // A pop-up without children has no contents panel, so callers must handle null.
        if (own.ChildCount() > 0) {
            _contentsRectTransform = own.GetChild(0).GetSceneObject().GetComponent<Engine::RectTransform>();
        }
    }
    return _contentsRectTransform.Get();
}

Engine::Graphic* BasePopUp::BackgroundGraphic() {
    if (!_backGroundGraphic) {
        _backGroundGraphic = GetComponent<Engine::Graphic>();
    }
    return _backGroundGraphic.Get();
}

Engine::Button* BasePopUp::BackgroundButton() {
    if (!_backgroundButton) {
        _backgroundButton = GetSceneObject().GetComponentInChildren<Engine::Button>(true);
    }
    return _backgroundButton.Get();
}

void BasePopUp::Initialize() {
    BaseWindow::Initialize();
    if (Engine::Button* backdrop = BackgroundButton()) {
        // The listener holds a Ref and checks it on each click instead of relying on a raw
        // pointer.
        Engine::Ref<BasePopUp> self(this);
        backdrop->onClick.AddListener([self] {
            if (BasePopUp* popUp = self.Get()) {
                popUp->OnBackgroundTap();
            }
        });
    }
}

void BasePopUp::OnBackgroundTap() {
    Disappear({}, {}, false);
}

void BasePopUp::OnDisappearingComplete() {
    BaseWindow::OnDisappearingComplete();
    // One destroy task is enough, even if completion is reported again while it waits;
    // IsDestroyPending reads the same handle.
    if (!destroyTask.IsRunning()) {
        destroyTask = StartTask(DestroyAtEndOfFrame());
    }
}

Engine::Task BasePopUp::DestroyAtEndOfFrame() {
    co_await Engine::EndOfFrame();
    // At once rather than deferred: the next frame must already find no pop-up to show again.
    // Destroying stops this task; nothing of the pop-up is touched after it.
    destroyTask = {};
    GetEngine().DestroyImmediate(GetSceneObject());
}

} // namespace BrindleGames::Windows::PopUp
