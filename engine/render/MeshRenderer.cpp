/*
 * Supplies the shared fallback material and multiplies material colour by tint per channel, alpha
 * included.
 */
#include "engine/render/MeshRenderer.h"

namespace Engine {

const Material& DefaultMaterial() {
    static const Material material;
    return material;
}

Color MeshRenderer::FinalColor() const {
    const Color& m = GetMaterial().color;
    return {m.r * color.r, m.g * color.g, m.b * color.b, m.a * color.a};
}

} // namespace Engine
