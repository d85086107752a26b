/*
 * Passes a click on to the onClick listeners, checking interactability at click time.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData& data) {
    (void)data;
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

} // namespace Engine
