/*
 * Stores the state and switches the graphic before telling listeners, so they see the finished
 * change.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace Engine {

void Toggle::SetIsOn(bool value) {
    if (isOn == value) {
        return;
    }
    isOn = value;
    UpdateGraphic();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    // No comparison with the old state here, so the graphic is brought in line even when nothing
    // changed.
    isOn = value;
    UpdateGraphic();
}

void Toggle::OnPointerClick(PointerEventData& data) {
    (void)data;
    if (IsInteractable()) {
        SetIsOn(!isOn);
    }
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) {
        g->SetEnabled(isOn);
    }
}

} // namespace Engine
