// Sunlight along its object's forward axis, with the ambient light that fills the shade and the
// darkness of the blob shadows. The first active one lights the scene; without one a default
// light from above and behind the camera is used.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class DirectionalLight : public Component {
public:
    DirectionalLight() { TrackAs<DirectionalLight>(); }
    Color color = Color::White();
    float intensity = 1.f;
    Color ambient{0.45f, 0.45f, 0.5f, 1.f};
    // Alpha of a blob shadow at its centre.
    float shadowStrength = 0.35f;
};

// The lighting values one frame is drawn with.
struct LightSetup {
    Vec3 direction = glm::normalize(Vec3(0.3f, -1.f, 0.6f)); // where the light travels
    Vec3 color{1.f};
    Vec3 ambient{0.45f, 0.45f, 0.5f};
    float shadowStrength = 0.35f;
};

LightSetup LightFrom(const DirectionalLight* light);

} // namespace Engine
