// The UI pass's scene walk: the graphics under a root canvas, in hierarchy order (later on top),
// as quads in clip space. Images are rounded rectangles of their colour or sprites; text comes
// from the font atlas; canvas groups multiply the alpha of everything below them.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/UiMesh.h"

#include <functional>
#include <string>

namespace Engine {

class Canvas;
class FontAtlas;
class TextLayoutCache;

struct UiCollectSettings {
    // Canvas world space to clip space: the screen ortho for an overlay, the camera's otherwise.
    Mat4 viewProjection{1.f};
    const FontAtlas* font = nullptr;
    // Whether a sprite key has a texture; those without draw as plain rounded rectangles.
    std::function<bool(const std::string&)> hasSprite;
    bool depthTest = false;
    // Keeps the layouts of UI text between frames; null lays text out every time.
    TextLayoutCache* texts = nullptr;
};

void CollectCanvas(const Canvas& root, const UiCollectSettings& settings, UiMesh& out);

// The matrix of overlay canvases, whose world is the screen in pixels.
Mat4 OverlayViewProjection(float width, float height);

} // namespace Engine
