// Finds the main and UI cameras by their tags and converts world points between them.
#pragma once

#include "engine/camera/Camera.h"
#include "game/framework/BaseSystem.h"

namespace BrindleGames::Cameras {

class CameraSystem final : public BaseSystem<CameraSystem> {
public:
    Engine::Camera* UICamera();
    Engine::Camera* MainCamera();
    // Through the main camera to the screen, then back out through the UI camera onto the plane
    // where the UI camera's canvases stand, so that what is drawn there covers the world point.
    Engine::Vec3 FromMainWorldPointToUIWorldPoint(Engine::Vec3 position);
    // A positional shake of the camera (the main one when none is given; nothing without one),
    // which ends where it began. A running shake is finished first. A camera that a rig moves
    // every frame is shaken through its brain's offset, on top of wherever the rig puts it.
    void Shake(Engine::Camera* camera = nullptr, float duration = 0.5f, float strength = 0.3f,
               int vibrato = 10, int randomness = 90, bool fadeOut = true);

private:
    Engine::Ref<Engine::Camera> uiCamera;
    Engine::Ref<Engine::Camera> mainCamera;
};

} // namespace BrindleGames::Cameras
