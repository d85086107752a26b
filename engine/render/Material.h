// A render material as authored data: a colour, an optional texture, and how light and blending
// treat it. Renderers share materials by asset key ("look/Track").
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Math.h"

#include <string>

namespace Engine {

class Material : public Asset {
public:
    Color color = Color::White();
    // A PNG under content/, e.g. "textures/Tiles.png"; empty draws the colour alone.
    std::string texture;
    // Unlit materials ignore the light: labels, signs, glowing pieces.
    bool lit = true;
    // Blended and drawn after the opaque objects, back to front.
    bool transparent = false;
    // Drawn from both sides (flat strips, open bags).
    bool doubleSided = false;
};

// The material of renderers that name none.
const Material& DefaultMaterial();

} // namespace Engine
