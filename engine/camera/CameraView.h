// The projection maths shared by cameras, UI layout and the renderer, as plain data and free functions.
//
// Conventions (the renderer must use the same): view space is left-handed, the camera looks along
// its local +z with +x to the right and +y up, exactly like the world axes, so a camera looking
// along world +z shows world +x on the right of the screen. Projection matrices are glm's LH_NO
// forms (clip z in [-1, 1], OpenGL style). Screen points are pixels with the origin at the
// bottom-left of the surface and y up; their z is the depth in world units along the camera's
// forward axis (negative behind the camera).
#pragma once

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace Engine {

enum class CameraProjection { Perspective, Orthographic };

// What a camera sees, independent of where it stands.
struct CameraLens {
    CameraProjection projection = CameraProjection::Perspective;
    float fieldOfView = 60.f;     // vertical, degrees
    float orthographicSize = 5.f; // half the vertical extent of the view, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool operator==(const CameraLens&) const = default;
};

// A lens placed in the world and on the screen: everything needed to convert points.
struct CameraView {
    CameraLens lens;
    Vec3 position{0.f};
    Quat rotation = IdentityQuat;
    Rect pixelRect{0, 0, 1080, 1920};

    float Aspect() const { return pixelRect.height > 0.f ? pixelRect.width / pixelRect.height : 1.f; }
    bool operator==(const CameraView&) const = default;
};

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0, 0, 1}; // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// World to camera space (rotation and position only; a camera's scale never distorts the view).
Mat4 ViewMatrix(const Vec3& position, const Quat& rotation);
Mat4 ProjectionMatrix(const CameraLens& lens, float aspect);
Mat4 ViewProjectionMatrix(const CameraView& view);

// Half width and half height of the visible area at a depth along the forward axis.
Vec2 FrustumHalfExtents(const CameraLens& lens, float aspect, float depth);

Vec3 WorldToScreenPoint(const CameraView& view, const Vec3& world);
// screen.z is the depth along the camera's forward axis at which the point is placed.
Vec3 ScreenToWorldPoint(const CameraView& view, const Vec3& screen);
// Viewport points run from (0, 0) at the bottom-left of the camera's pixel rect to (1, 1).
Vec3 WorldToViewportPoint(const CameraView& view, const Vec3& world);
Vec3 ViewportToWorldPoint(const CameraView& view, const Vec3& viewport);
Vec3 ScreenToViewportPoint(const CameraView& view, const Vec3& screen);
Vec3 ViewportToScreenPoint(const CameraView& view, const Vec3& viewport);
// The ray from the near plane through a screen point.
Ray ScreenPointToRay(const CameraView& view, Vec2 screen);

} // namespace Engine
