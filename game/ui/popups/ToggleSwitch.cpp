#include "game/ui/popups/ToggleSwitch.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace BrindleGames::Windows::PopUp {

void ToggleSwitch::OnEnable() {
    shown = -1;
    LateUpdate();
}

// The toggle changes on taps and when the pop-up reads the settings; following it each frame
// keeps the look right whichever way it changed.
void ToggleSwitch::LateUpdate() {
    if (Engine::Toggle* t = toggle.Get()) {
        const int isOn = t->IsOn() ? 1 : 0;
        if (isOn != shown) {
            Show(isOn == 1);
        }
    }
}

void ToggleSwitch::Show(bool isOn) {
    shown = isOn ? 1 : 0;
    if (Engine::RectTransform* k = knob.Get()) {
        k->SetAnchoredPosition(isOn ? onPosition : offPosition);
    }
    if (Engine::Image* t = track.Get()) {
        t->color = isOn ? onColor : offColor;
    }
    if (Engine::Text* label = stateText.Get()) {
        label->SetText(isOn ? onText : offText);
        if (Engine::RectTransform* rect = label->GetRectTransform()) {
            rect->SetAnchoredPosition(isOn ? onTextPosition : offTextPosition);
        }
    }
}

} // namespace BrindleGames::Windows::PopUp
