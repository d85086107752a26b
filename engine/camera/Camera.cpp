/*
 * Turns a camera component into a plain CameraView and passes it to the free conversion functions.
 * The view is rebuilt from the transform, lens and screen on each call, so nothing is cached and a
 * moved object or resized screen shows at once.
 */
#include "engine/camera/Camera.h"

#include "engine/core/Engine.h"

namespace Engine {

Rect Camera::PixelRect() const {
    const Screen& screen = GetEngine().GetScreen();
    auto w = static_cast<float>(screen.width);
    auto h = static_cast<float>(screen.height);
    // On a 1080 by 1920 screen, a viewport of (0, 0.5, 1, 0.5) gives (0, 960, 1080, 960), the
    // upper half.
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::Aspect() const { return View().Aspect(); }

CameraView Camera::View() const {
    const Transform& t = GetTransform();
    return {lens, t.Position(), t.Rotation(), PixelRect()};
}

Mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    return ::Engine::ViewMatrix(t.Position(), t.Rotation());
}

// The qualifier is needed: inside the class the member of the same name hides the free function.
Mat4 Camera::ProjectionMatrix() const { return ::Engine::ProjectionMatrix(lens, Aspect()); }

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ::Engine::WorldToScreenPoint(View(), world); }

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const { return ::Engine::ScreenToWorldPoint(View(), screen); }

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    return ::Engine::WorldToViewportPoint(View(), world);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    return ::Engine::ViewportToWorldPoint(View(), viewport);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const { return ::Engine::ScreenPointToRay(View(), screen); }

Camera* Camera::FindWithTag(Engine& engine, std::string_view tag) {
    SceneObject* object = engine.FindWithTag(tag);
    return object ? object->GetComponent<Camera>() : nullptr;
}

} // namespace Engine
