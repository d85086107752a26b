// Gives each instance of a pooled prop one colour of a small palette (shop bags in a few shop
// colours), chosen from where the instance stands when it is first drawn after being enabled.
// Choosing by place rather than by instance means a prop that is replaced by another object at the
// same spot (a bag on the track turning into the bag she carries) keeps its colour.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace Engine {

class SceneObject;

class PaletteTint : public Component {
public:
    std::vector<Color> colors;
    // Paths of the parts below this object whose MeshRenderers take the colour; "" is this object.
    std::vector<std::string> parts;
    // Places closer than this (world units) count as the same place.
    float cellSize = 0.05f;
    // A prop avoids the colours of the props already coloured within this distance (ground plane),
    // so that neighbours differ.
    float neighbourRadius = 6.f;

    // The palette index for a world position (stable across objects and runs).
    static int IndexFor(Vec3 position, float cellSize, int colorCount);
    // -1 until the instance has been given its colour.
    int CurrentIndex() const { return current; }
    // Gives this instance the colour another one has (or its own place's colour when the other has none yet).
    void TakeColourOf(const PaletteTint& other);
    // Copies the colour between the tints of two objects, when both have one.
    static void CopyColour(const SceneObject& from, SceneObject& to);

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply(int index);

    std::vector<class MeshRenderer*> renderers; // kept to reuse its storage
    int current = -1;
    bool pending = true;
};

} // namespace Engine
