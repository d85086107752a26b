// The base of every pop-up: its backdrop button closes it and every close ends its life at the end
// of that frame, so the next show builds a fresh copy from the template.
#pragma once

#include "engine/core/Task.h"
#include "game/ui/popups/IPopUp.h"
#include "game/ui/windows/BaseWindow.h"

namespace Engine {
class Button;
class Graphic;
class RectTransform;
} // namespace Engine

namespace BrindleGames::Windows::PopUp {

class BasePopUp : public BaseWindow, public IPopUp {
public:
    // The visible panel: the pop-up's first child.
    Engine::RectTransform* ContentsRectTransform();
    // The graphic on the pop-up's own object (its backdrop picture).
    Engine::Graphic* BackgroundGraphic();
    // The first button below the pop-up (the backdrop button).
    Engine::Button* BackgroundButton();

    void OnBackgroundTap() override;
    bool IsDestroyPending() const { return destroyTask.IsRunning(); }

protected:
    void Initialize() override;
    void OnDisappearingComplete() override;

private:
    Engine::Task DestroyAtEndOfFrame();

    Engine::Ref<Engine::RectTransform> _contentsRectTransform;
    Engine::Ref<Engine::Graphic> _backGroundGraphic;
    Engine::Ref<Engine::Button> _backgroundButton;
    Engine::TaskHandle destroyTask;
};

} // namespace BrindleGames::Windows::PopUp
