/*
 * Converts points between world, camera, viewport and screen space, and builds the matching
 * matrices. World points go through camera space to viewport fractions and then to pixels, and the
 * way back runs the same steps in reverse. FrustumHalfExtents sets the scale both ways, and depth
 * passes through unchanged as z, so a converted point can be converted back.
 */
#include "engine/camera/CameraView.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <cmath>

namespace Engine {

namespace {
// Keeps points on the camera plane finite; they are degenerate for a perspective lens anyway.
float SafeDepth(float z) {
    // The sign is kept, so a point just behind the camera stays behind it; exactly zero counts as
    // in front.
    constexpr float minimum = 1e-6f;
    if (std::abs(z) >= minimum) {
        return z;
    }
    return z < 0.f ? -minimum : minimum;
}

Vec3 CameraSpaceToViewport(const CameraView& view, const Vec3& local) {
    // An orthographic view is equally wide at every depth, so the 1 is a placeholder that
    // FrustumHalfExtents ignores.
    float depth = view.lens.projection == CameraProjection::Perspective ? SafeDepth(local.z) : 1.f;
    Vec2 half = FrustumHalfExtents(view.lens, view.Aspect(), depth);
    Vec2 ndc{local.x / half.x, local.y / half.y};
    // Maps -1..1 to 0..1: a point halfway to the right edge has ndc.x 0.5 and lands at 0.75. The z
    // is the original depth, not the one SafeDepth adjusted.
    return {(ndc.x + 1.f) * 0.5f, (ndc.y + 1.f) * 0.5f, local.z};
}

Vec3 ViewportToCameraSpace(const CameraView& view, const Vec3& viewport) {
    Vec2 half = FrustumHalfExtents(view.lens, view.Aspect(), viewport.z);
    return {(viewport.x * 2.f - 1.f) * half.x, (viewport.y * 2.f - 1.f) * half.y, viewport.z};
}
} // namespace

Mat4 ViewMatrix(const Vec3& position, const Quat& rotation) {
    // The translation applies first, bringing the camera to the origin, and then the inverse
    // rotation turns the world into its axes.
    return glm::mat4_cast(glm::inverse(rotation)) * glm::translate(Mat4(1.f), -position);
}

Mat4 ProjectionMatrix(const CameraLens& lens, float aspect) {
    if (lens.projection == CameraProjection::Orthographic) {
        float h = lens.orthographicSize;
        // The size is half the height: 5 with an aspect of 0.5 shows 10 units up and 5 across.
        float w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, lens.nearClipPlane, lens.farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(lens.fieldOfView), aspect, lens.nearClipPlane, lens.farClipPlane);
}

Mat4 ViewProjectionMatrix(const CameraView& view) {
    return ProjectionMatrix(view.lens, view.Aspect()) * ViewMatrix(view.position, view.rotation);
}

Vec2 FrustumHalfExtents(const CameraLens& lens, float aspect, float depth) {
    // In perspective the extent grows with depth: a 90 degree lens sees 10 units either side of
    // the centre, vertically, at depth 10. A negative depth gives negative extents.
    float h = lens.projection == CameraProjection::Orthographic
                  ? lens.orthographicSize
                  : depth * std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    return {h * aspect, h};
}

Vec3 WorldToViewportPoint(const CameraView& view, const Vec3& world) {
    Vec3 local = glm::inverse(view.rotation) * (world - view.position);
    return CameraSpaceToViewport(view, local);
}

Vec3 ViewportToWorldPoint(const CameraView& view, const Vec3& viewport) {
    return view.position + view.rotation * ViewportToCameraSpace(view, viewport);
}

Vec3 ScreenToViewportPoint(const CameraView& view, const Vec3& screen) {
    const Rect& r = view.pixelRect;
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vec3 ViewportToScreenPoint(const CameraView& view, const Vec3& viewport) {
    const Rect& r = view.pixelRect;
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vec3 WorldToScreenPoint(const CameraView& view, const Vec3& world) {
    return ViewportToScreenPoint(view, WorldToViewportPoint(view, world));
}

Vec3 ScreenToWorldPoint(const CameraView& view, const Vec3& screen) {
    return ViewportToWorldPoint(view, ScreenToViewportPoint(view, screen));
}

Ray ScreenPointToRay(const CameraView& view, Vec2 screen) {
    float nearPlane = view.lens.nearClipPlane;
    // The near plane serves as the depth, so the origin lies on it. For a perspective lens it must
    // not be zero, or the origin would fall on the camera and leave no direction to normalize.
    Vec3 viewport = ScreenToViewportPoint(view, Vec3(screen, nearPlane));
    Vec3 origin = ViewportToWorldPoint(view, viewport);
    // Orthographic rays are all parallel to the forward axis and differ only in origin;
    // perspective rays fan out from the camera's position.
    Vec3 direction = view.rotation * Axis::Forward;
    if (view.lens.projection == CameraProjection::Perspective) {
        direction = glm::normalize(origin - view.position);
    }
    return {origin, direction};
}

} // namespace Engine
