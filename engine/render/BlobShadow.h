// A soft round shadow on the ground under its object (a figure's root stands on the ground, so
// the shadow lies at the object's own height). Cheaper and softer than real shadows, and what
// reads best on a small screen.
#pragma once

#include "engine/core/Component.h"

namespace Engine {

class BlobShadow : public Component {
public:
    BlobShadow() { TrackAs<BlobShadow>(); }
    // Diameter in world units, scaled by the object's scale.
    float size = 1.f;
    // Alpha at the centre; below 0 uses the light's shadow strength.
    float strength = -1.f;
    // Cameras draw the shadows whose layer bit is in their culling mask, as for renderers.
    int layer = 0;
};

} // namespace Engine
