// The base of UI controls that react to the player: an interactable switch that the canvas groups
// above can also turn off.
#pragma once

#include "engine/core/Component.h"

namespace Engine {

class Graphic;

class Selectable : public Component {
public:
    bool interactable = true;

    // Its own switch, active and enabled, and every canvas group above allowing interaction.
    bool IsInteractable() const;
};

} // namespace Engine
