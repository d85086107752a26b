/*
 * Climbs the parents for canvas groups on each call, but only after its own switches pass.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && EffectiveCanvasGroup(GetSceneObject()).interactable;
}

} // namespace Engine
