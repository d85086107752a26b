// What one camera sees: every active MeshRenderer whose layer the camera sees and that lies in
// its view volume becomes a draw item (plus a blob shadow when it asks for one), and every TextMesh
// becomes glyph quads. Reads the engine's lists of enabled renderers, shadows and texts, never the
// whole scene; only reads.
#pragma once

#include "engine/camera/CameraView.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/UiMesh.h"

#include <cstdint>

namespace Engine {

class Engine;
class FontAtlas;
class SceneObject;
class TextLayoutCache;

struct CollectSettings {
    CameraView view;
    uint32_t cullingMask = 0xffffffffu;
    // Only this subtree is drawn (the screenshot of one template); null draws every open scene.
    const SceneObject* subject = nullptr;
    float shadowStrength = 0.35f;
    // Keeps the layouts of world text between frames; null lays text out every time.
    TextLayoutCache* texts = nullptr;
};

// Appends to queue and text; returns how many renderers were culled.
int CollectScene(Engine& engine, const CollectSettings& settings, MeshCache& meshes, RenderQueue& queue,
                 const FontAtlas* font, UiMesh& text);

// The material blob shadows are drawn with (its texture "@blob" is made by the GPU backend).
const Material& ShadowMaterial();

} // namespace Engine
