// A camera component: a lens at its object's pose, drawing into a part of the engine's screen.
// The conversions follow the conventions of CameraView.h (left-handed view space, screen origin
// at the bottom-left, screen z = depth along the camera's forward axis).
#pragma once

#include "engine/camera/CameraView.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"

#include <string_view>

namespace Engine {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    Camera() { TrackAs<Camera>(); }
    CameraLens lens;
    // The part of the screen drawn into, in viewport units (0..1 from the bottom-left).
    Rect viewport{0, 0, 1, 1};
    // Cameras draw in increasing depth; a UI camera usually draws last.
    float depth = 0.f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    uint32_t cullingMask = 0xffffffffu;

    bool Orthographic() const { return lens.projection == CameraProjection::Orthographic; }
    void SetOrthographic(bool value) {
        lens.projection = value ? CameraProjection::Orthographic : CameraProjection::Perspective;
    }

    // The viewport in pixels of the engine's current screen.
    Rect PixelRect() const;
    float Aspect() const;
    // This camera as plain data, for the free conversion functions and the renderer.
    CameraView View() const;

    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    // The camera on the first active object with the tag, or null.
    static Camera* FindWithTag(Engine& engine, std::string_view tag);
};

} // namespace Engine
