// The root of a piece of UI: how it is placed (over the screen, in front of a camera, or in the
// world), in which order it draws and receives pointers, and how it scales with the screen.
//
// A root canvas drives its own RectTransform and Transform (Canvas::UpdateLayout, run when it is
// enabled, when its settings change, by the UI input step and in LateUpdate):
//   ScreenSpaceOverlay  canvas units = pixels / scale factor; the world is the screen in pixels
//                       (origin bottom-left); drawn over everything.
//   ScreenSpaceCamera   the same rect, placed planeDistance in front of the camera, facing along
//                       its forward and scaled to fill its view; without a camera it acts as an
//                       overlay.
//   WorldSpace          nothing is driven; pointers reach it through its camera (none: no input).
// The scale factor follows a reference resolution (1080 x 1920 portrait by default): with
// ScaleWithScreenSize it is widthRatio^(1 - match) * heightRatio^match.
#pragma once

#include "engine/camera/CameraView.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"

namespace Engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
// Expand scales by the smaller of the width and height ratios, so the whole reference resolution
// fits on any screen: a phone taller than the reference matches its width, a wide desktop window its
// height, and nothing authored for the portrait layout runs off the screen.
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, Expand };

struct CanvasScaler {
    CanvasScaleMode mode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080.f, 1920.f};
    // 0 matches the width, 1 the height, in between blends them.
    float matchWidthOrHeight = 0.f;
    // Used by ConstantPixelSize.
    float scaleFactor = 1.f;

    bool operator==(const CanvasScaler&) const = default;
};

// Where a root canvas stands: its transform and its size in canvas units.
struct CanvasPlacement {
    Vec3 position{0.f};
    Quat rotation = IdentityQuat;
    float scale = 1.f;
    Vec2 size{0.f};
};

float ScaleFactorFor(const CanvasScaler& scaler, Vec2 screenSize);
// Overlay placement for a screen size, or the camera placement for a camera view.
CanvasPlacement OverlayPlacement(Vec2 screenSize, float scaleFactor);
CanvasPlacement CameraPlacement(const CameraView& view, float planeDistance, float scaleFactor);

class Canvas : public Component {
public:
    Canvas() { TrackAs<Canvas>(); }
    // Higher draws on top and receives pointers first (within the same render mode family).
    int sortingOrder = 0;
    // A nested canvas sorts by its own sortingOrder only when this is set.
    bool overrideSorting = false;
    CanvasScaler scaler;

    enum RenderMode RenderMode() const { return renderMode; }
    void SetRenderMode(enum RenderMode mode);
    // The camera of a screen-space camera canvas, or the event camera of a world-space one.
    Camera* WorldCamera() const { return worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return planeDistance; }
    void SetPlaneDistance(float distance);

    bool IsRootCanvas() const;
    // The root canvas above this one (itself when it is a root).
    Canvas& RootCanvas();
    // The canvas whose sortingOrder applies to this one.
    Canvas& SortingCanvas();
    float ScaleFactor() const;
    // The camera through which pointers reach this canvas; null for an overlay.
    Camera* EventCamera();
    // True when the canvas is drawn straight onto the screen in pixels.
    bool IsOverlay();

    // Places a root canvas on the screen. The input step and LateUpdate ask on every frame, so it
    // does the work only when something the placement depends on changed since the last time: the
    // screen size, the scaler or render settings, the camera's view, the parent, which canvases are
    // enabled, or the canvas's own rect or transform (set by someone else).
    void UpdateLayout();
    // How many times the canvas was laid out; for tests and statistics.
    uint64_t LayoutCount() const { return layoutCount; }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    // What the last layout was made for.
    struct LayoutKey {
        int screenWidth = 0;
        int screenHeight = 0;
        CanvasScaler scaler;
        enum RenderMode mode = RenderMode::ScreenSpaceOverlay;
        // Objects by instance id, which is never reused (an address may be).
        uint64_t camera = 0;
        float planeDistance = 0.f;
        // Where a screen-space camera canvas's camera stands and what it sees.
        CameraView view;
        uint64_t parent = 0;
        uint64_t canvases = 0;
        uint64_t rect = 0;
        uint64_t rectVersion = 0;
        uint64_t worldVersion = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey CurrentKey();
    void Layout();

    enum RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.f;
    LayoutKey laidOutFor;
    bool laidOut = false;
    uint64_t layoutCount = 0;
};

} // namespace Engine
