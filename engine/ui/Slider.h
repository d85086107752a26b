// A value between minValue and maxValue (0 to 1 unless set), shown by stretching the fill rect and
// placing the handle rect along the slider from left to right. Pressing or dragging on an
// interactable slider sets the value from the pointer's place along its rect.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class RectTransform;

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    UiEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;

    float Value() const { return value; }
    // Clamped to the range (and rounded with wholeNumbers); listeners hear a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEnable() override { UpdateVisuals(); }

private:
    float Constrain(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);
    float value = 0.f;
};

} // namespace Engine
