#include "game/characters/cameras/CameraSystem.h"

#include "engine/core/Engine.h"

namespace BrindleGames::Cameras {

Engine::Camera* CameraSystem::UICamera() {
    if (!uiCamera) {
        uiCamera = Engine::Camera::FindWithTag(GetEngine(), "UICamera");
    }
    return uiCamera.Get();
}

Engine::Camera* CameraSystem::MainCamera() {
    if (!mainCamera) {
        mainCamera = Engine::Camera::FindWithTag(GetEngine(), "MAINCamera");
    }
    return mainCamera.Get();
}

Engine::Vec3 CameraSystem::FromMainWorldPointToUIWorldPoint(Engine::Vec3 position) {
    Engine::Camera* main = MainCamera();
    Engine::Camera* ui = UICamera();
    if (!main || !ui) {
        return position;
    }
    Engine::Vec3 screen = main->WorldToScreenPoint(position);
    // The depth in front of the main camera means nothing to the UI camera: unprojected at that
    // depth, a point of a perspective UI camera lands off the canvas plane, nearer the middle of
    // the screen (a sign meant for his head showed at his belly).
    screen.z = UIPlaneDistance;
    return ui->ScreenToWorldPoint(screen);
}

} // namespace BrindleGames::Cameras
