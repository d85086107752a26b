/*
 * Sizes and places a root canvas to fill the screen or a camera's view, and finds which canvas
 * governs a nested one for sorting and events. Free functions turn the screen size and scaler
 * settings into a scale factor, then a placement, which Layout writes to the RectTransform and
 * Transform. The setters, Awake, OnEnable and LateUpdate all go through UpdateLayout, which skips
 * the work while a key of the inputs is unchanged.
 */
#include "engine/ui/Canvas.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float ScaleFactorFor(const CanvasScaler& scaler, Vec2 screenSize) {
    if (scaler.mode == CanvasScaleMode::ConstantPixelSize) {
        return scaler.scaleFactor;
    }
    // Keeps zero or negative sizes out of the divisions and logarithms below.
    if (scaler.referenceResolution.x <= 0.f || scaler.referenceResolution.y <= 0.f || screenSize.x <= 0.f ||
        screenSize.y <= 0.f) {
        return 1.f;
    }
    // Blending in log space keeps the factor symmetric between a screen twice as wide and half as tall.
    float logWidth = std::log2(screenSize.x / scaler.referenceResolution.x);
    float logHeight = std::log2(screenSize.y / scaler.referenceResolution.y);
    // The smaller ratio wins, so the canvas is at least the reference size on both axes: 3840x1080
    // against 1920x1080 gives factor 1, where a match of 0.5 gives about 1.41.
    if (scaler.mode == CanvasScaleMode::Expand) {
        return std::exp2(std::min(logWidth, logHeight));
    }
    float match = Clamp01(scaler.matchWidthOrHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

// Size times scale covers the screen: 1920x1080 at factor 2 is a 960x540 canvas scaled by 2,
// centred at (960, 540).
CanvasPlacement OverlayPlacement(Vec2 screenSize, float scaleFactor) {
    return {Vec3(screenSize * 0.5f, 0.f), IdentityQuat, scaleFactor, screenSize / scaleFactor};
}

CanvasPlacement CameraPlacement(const CameraView& view, float planeDistance, float scaleFactor) {
    Vec2 pixels{view.pixelRect.width, view.pixelRect.height};
    Vec2 size = pixels / scaleFactor;
    Vec2 half = FrustumHalfExtents(view.lens, view.Aspect(), planeDistance);
    // World units per canvas unit: a half height of 5 over 540 canvas units gives 10 / 540, about
    // 0.0185.
    float scale = size.y > 0.f ? 2.f * half.y / size.y : 1.f;
    return {view.position + view.rotation * Vec3(0, 0, planeDistance), view.rotation, scale, size};
}

void Canvas::SetRenderMode(enum RenderMode mode) {
    renderMode = mode;
    UpdateLayout();
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera = camera;
    UpdateLayout();
}

void Canvas::SetPlaneDistance(float distance) {
    planeDistance = distance;
    UpdateLayout();
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (auto* c = t->GetSceneObject().GetComponent<Canvas>(); c && c->Enabled()) {
            return false;
        }
    }
    return true;
}

// Walks to the top without stopping, so the outermost enabled canvas wins; with none above, it is
// this one.
Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (auto* c = t->GetSceneObject().GetComponent<Canvas>(); c && c->Enabled()) {
            root = c;
        }
    }
    return *root;
}

Canvas& Canvas::SortingCanvas() {
    if (overrideSorting) {
        return *this;
    }
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (auto* c = t->GetSceneObject().GetComponent<Canvas>(); c && c->Enabled()) {
            // Enabled ancestors that neither override sorting nor are the root are passed over.
            if (c->overrideSorting || c->IsRootCanvas()) {
                return *c;
            }
        }
    }
    return *this;
}

float Canvas::ScaleFactor() const {
    const Screen& screen = GetEngine().GetScreen();
    return ScaleFactorFor(scaler, {static_cast<float>(screen.width), static_cast<float>(screen.height)});
}

Camera* Canvas::EventCamera() {
    Canvas& root = RootCanvas();
    if (root.renderMode == RenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    return root.worldCamera.Get();
}

// Camera mode without a camera counts as overlay, matching the placement Layout falls back to.
bool Canvas::IsOverlay() {
    Canvas& root = RootCanvas();
    return root.renderMode == RenderMode::ScreenSpaceOverlay ||
           (root.renderMode == RenderMode::ScreenSpaceCamera && !root.worldCamera);
}

Canvas::LayoutKey Canvas::CurrentKey() {
    const Screen& screen = GetEngine().GetScreen();
    LayoutKey key;
    key.screenWidth = screen.width;
    key.screenHeight = screen.height;
    key.scaler = scaler;
    key.mode = renderMode;
    const Camera* camera = worldCamera.Get();
    key.camera = camera ? camera->InstanceId() : 0;
    key.planeDistance = planeDistance;
    // The view enters the key only when it drives the placement, so camera movement doesn't
    // invalidate an overlay layout.
    if (renderMode == RenderMode::ScreenSpaceCamera && camera) {
        key.view = camera->View();
    }
    const Transform* parent = GetTransform().Parent();
    key.parent = parent ? parent->GetSceneObject().InstanceId() : 0;
    key.canvases = GetEngine().TrackedVersion<Canvas>();
    const RectTransform* rect = GetComponent<RectTransform>();
    key.rect = rect ? rect->InstanceId() : 0;
    key.rectVersion = rect ? rect->LayoutVersion() : 0;
    key.worldVersion = GetTransform().WorldVersion();
    return key;
}

void Canvas::UpdateLayout() {
    // Leaves a world-space canvas with whatever transform and size it already has.
    if (renderMode == RenderMode::WorldSpace) {
        return;
    }
    if (laidOut && CurrentKey() == laidOutFor) {
        return;
    }
    Layout();
    // Read again after Layout, which may itself add the rect or change the versions in the key; an
    // earlier key could then never match.
    laidOutFor = CurrentKey();
    laidOut = true;
}

void Canvas::Layout() {
    if (!IsRootCanvas()) {
        return;
    }
    ++layoutCount;
    auto* rect = GetComponent<RectTransform>();
    if (!rect) {
        rect = &GetSceneObject().AddComponent<RectTransform>();
    }
    const Screen& screen = GetEngine().GetScreen();
    Vec2 screenSize{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    float factor = ScaleFactor();
    Camera* camera = worldCamera.Get();
    CanvasPlacement placement = renderMode == RenderMode::ScreenSpaceCamera && camera
                                    ? CameraPlacement(camera->View(), planeDistance, factor)
                                    : OverlayPlacement(screenSize, factor);
    if (rect->AnchorMin() != Vec2(0.f) || rect->AnchorMax() != Vec2(0.f)) {
        rect->SetAnchors(Vec2(0.f), Vec2(0.f));
    }
    // The placement position is the canvas centre, hence the centred pivot.
    if (rect->Pivot() != Vec2(0.5f)) {
        rect->SetPivot(Vec2(0.5f));
    }
    if (rect->SizeDelta() != placement.size) {
        rect->SetSizeDelta(placement.size);
    }
    Transform& t = GetTransform();
    t.SetPositionAndRotation(placement.position, placement.rotation);
    if (Transform* parent = t.Parent()) {
        // A root canvas under a plain transform still ends up at its placement in the world.
        Vec3 parentScale = parent->LossyScale();
        // Placement scale 2 under a parent scaled by 4 gives local scale 0.5.
        t.SetLocalScale(Vec3(placement.scale) / parentScale);
    } else {
        t.SetLocalScale(Vec3(placement.scale));
    }
}

void Canvas::Awake() { UpdateLayout(); }

void Canvas::OnEnable() {
    laidOut = false; // whatever happened while it was off
    UpdateLayout();
}

// Catches changes that bypass the setters, such as a resized screen or a moved camera.
void Canvas::LateUpdate() { UpdateLayout(); }

} // namespace Engine
