// Alpha and pointer switches for a whole subtree of UI (a window fading in, a pop-up that must
// not be tapped yet). Effective values combine every enabled group from the element up: alphas
// multiply, a false interactable or blocksRaycasts anywhere wins; a group with ignoreParentGroups
// stops the climb after itself.
#pragma once

#include "engine/core/Component.h"

namespace Engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
};

struct CanvasGroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// What the groups on the object and its ancestors make of it.
CanvasGroupState EffectiveCanvasGroup(const SceneObject& object);

} // namespace Engine
