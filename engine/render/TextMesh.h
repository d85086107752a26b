// Text standing in the world (the stairs' "x3"), laid out in the object's local xy plane and read
// from -z, so a camera looking along +z sees it the right way round.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace Engine {

class TextMesh : public Component {
public:
    TextMesh() { TrackAs<TextMesh>(); }
    std::string text;
    // Height of a line in world units.
    float size = 1.f;
    Color color = Color::White();
    // 0 left, 0.5 centred, 1 right; the same vertically (0 bottom).
    Vec2 anchor{0.5f, 0.5f};
    int layer = 0;
};

} // namespace Engine
