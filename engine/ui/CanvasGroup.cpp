#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

#include <vector>

namespace Engine {

CanvasGroupState EffectiveCanvasGroup(const SceneObject& object) {
    CanvasGroupState state;
    std::vector<CanvasGroup*> groups;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        groups.clear();
        t->GetSceneObject().GetComponents<CanvasGroup>(groups);
        bool stop = false;
        for (CanvasGroup* g : groups) {
            if (!g->Enabled()) {
                continue;
            }
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) {
            break;
        }
    }
    return state;
}

} // namespace Engine
