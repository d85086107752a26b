/*
 * Converts a press or drag into a share of a rect's width and then into a value; SetValue limits
 * it, moves the fill and handle anchors, and tells the listeners last.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycast.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Slider::Constrain(float v) const {
    // The limits may be given in reverse, while std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Constrain(v);
    if (v == value) {
        return;
    }
    value = v;
    // Done before the listeners run, so they find the new value already shown.
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Constrain(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Equal limits have no span to divide by, so the slider shows as empty.
    return minValue == maxValue ? 0.f : InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchors({0.f, 0.f}, {t, 1.f});
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->SetAnchors({t, 0.f}, {t, 1.f});
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    if (!IsInteractable()) {
        return;
    }
    // Measured along the fill's parent (the fill area) when there is one, else along the slider.
    RectTransform* area = fillRect ? fillRect->ParentRectTransform() : nullptr;
    if (!area) {
        area = GetComponent<RectTransform>();
    }
    Vec2 local;
    if (!area || !ScreenPointToLocalPoint(*area, screen, local)) {
        return;
    }
    Rect r = area->GetRect();
    if (r.width > 0.f) {
        // The rect starts left of its pivot: with a width of 200 and r.x of -100, a local x of 50
        // gives 0.75.
        SetNormalizedValue((local.x - r.x) / r.width);
    }
}

void Slider::OnPointerDown(PointerEventData& data) { SetFromPointer(data.position); }

void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data.position); }

} // namespace Engine
