// Finds the main and UI cameras by their tags and converts world points between them.
#pragma once

#include "game/framework/BaseSystem.h"

#include "engine/camera/Camera.h"

namespace BrindleGames::Cameras {

class CameraSystem final : public BaseSystem<CameraSystem> {
public:
    Engine::Camera* UICamera();
    Engine::Camera* MainCamera();
    // Through the main camera to the screen, then back out through the UI camera.
    Engine::Vec3 FromMainWorldPointToUIWorldPoint(Engine::Vec3 position);

private:
    Engine::Ref<Engine::Camera> uiCamera;
    Engine::Ref<Engine::Camera> mainCamera;
};

} // namespace BrindleGames::Cameras
