/*
 * Turns a light component into plain lighting values: null gives the LightSetup defaults, and
 * intensity is multiplied into the colour but not into the ambient light.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {

LightSetup LightFrom(const DirectionalLight* light) {
    LightSetup setup;
    if (!light) {
        return setup;
    }
    setup.direction = glm::normalize(light->GetTransform().Forward());
    setup.color = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    setup.ambient = Vec3(light->ambient.r, light->ambient.g, light->ambient.b);
    setup.shadowStrength = light->shadowStrength;
    return setup;
}

} // namespace Engine
