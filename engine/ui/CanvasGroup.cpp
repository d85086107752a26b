/*
 * Folds the enabled canvas groups from the object upwards into one state, starting from full alpha
 * with both switches on.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace Engine {

CanvasGroupState EffectiveCanvasGroup(const SceneObject& object) {
    CanvasGroupState state;
    // Asked for every raycast target on every pointer move: no list, just the components.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const SceneObject& o = t->GetSceneObject();
        bool stop = false;
        for (int i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.GetComponentAt(i);
            auto* g = c.State().destroyed ? nullptr : c.As<CanvasGroup>();
            if (!g || !g->Enabled()) {
                continue;
            }
            // Alphas multiply, so two groups of 0.5 on the way up give 0.25.
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            // Noted rather than acted on at once, so the remaining groups on this same object
            // still count.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) {
            break;
        }
    }
    return state;
}

} // namespace Engine
