// Finds the main and UI cameras by their tags and converts world points between them.
#pragma once

#include "game/framework/BaseSystem.h"

#include "engine/camera/Camera.h"

namespace BrindleGames::Cameras {

class CameraSystem final : public BaseSystem<CameraSystem> {
public:
    Engine::Camera* UICamera();
    Engine::Camera* MainCamera();
    // Through the main camera to the screen, then back out through the UI camera onto the plane
    // where the UI camera's canvases stand, so that what is drawn there covers the world point.
    Engine::Vec3 FromMainWorldPointToUIWorldPoint(Engine::Vec3 position);

    // The distance of the screen-space-camera canvases from the UI camera (the window system's
    // plane distance).
    static constexpr float UIPlaneDistance = 100.f;

private:
    Engine::Ref<Engine::Camera> uiCamera;
    Engine::Ref<Engine::Camera> mainCamera;
};

} // namespace BrindleGames::Cameras
