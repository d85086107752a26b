// Moves a UI element under a new parent while every element below it keeps its anchored position.
// Positions live in the transforms, laid out against the parent rect of the moment: an element
// built under a plain transform (as the pool builds its instances) would otherwise keep the layout
// of a zero-sized parent, and a stretched window would show its corner pieces in the middle.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

namespace BrindleGames::Windows {

inline void ReparentKeepingAnchors(Engine::SceneObject& element, Engine::Transform* parent) {
    std::vector<std::pair<Engine::RectTransform*, Engine::Vec3>> anchored;
    for (Engine::RectTransform* rect : element.GetComponentsInChildren<Engine::RectTransform>(true)) {
        if (&rect->GetSceneObject() != &element) {
            anchored.emplace_back(rect, rect->AnchoredPosition3D());
        }
    }
    element.GetTransform().SetParent(parent, false);
    for (auto& [rect, position] : anchored) {
        rect->SetAnchoredPosition3D(position);
    }
}

} // namespace BrindleGames::Windows
