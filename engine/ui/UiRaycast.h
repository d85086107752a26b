// Which UI elements lie under a screen point, top-most first, and where in an element a screen
// point falls. Draw order, which pointers follow: overlay canvases above camera and world ones;
// then the camera with the higher depth; then the higher sorting order; then hierarchy order, a
// later element (a later sibling, a child over its parent) drawing on top.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace Engine {

class Camera;
class Canvas;
class Engine;
class Graphic;
class RectTransform;

// The point in the element's local space (relative to its pivot) that a screen point falls on:
// through the camera, or straight down the z axis of the screen for an overlay (camera null).
// False when the element is edge-on, flat (zero scale) or behind the camera.
bool ScreenPointToLocalPoint(const RectTransform& rect, Vec2 screen, const Camera* camera, Vec2& local);
// The same through the camera of the element's canvas.
bool ScreenPointToLocalPoint(const RectTransform& rect, Vec2 screen, Vec2& local);

struct UiRaycastHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// Every raycast target under the point that the canvas groups above it let through, top-most first.
std::vector<UiRaycastHit> RaycastAll(Engine& engine, Vec2 screen);

// The same with buffers kept from one call to the next, for the pointer routing of every frame.
class UiRaycaster {
public:
    // Valid until the next call.
    const std::vector<UiRaycastHit>& RaycastAll(Engine& engine, Vec2 screen);

    struct Candidate {
        UiRaycastHit hit;
        bool overlay = false;
        float cameraDepth = 0.f;
        int sortingOrder = 0;
    };

private:
    std::vector<Candidate> candidates;
    std::vector<UiRaycastHit> hits;
};

} // namespace Engine
