// An on/off switch: a tap flips it; value-changed listeners hear every change made through
// SetIsOn or a tap, never one made through SetIsOnWithoutNotify. The optional graphic (the check
// mark) is enabled while the toggle is on.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override { UpdateGraphic(); }

private:
    void UpdateGraphic();
    bool isOn = true;
};

} // namespace Engine
