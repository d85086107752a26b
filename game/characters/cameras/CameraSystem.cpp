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
    return ui->ScreenToWorldPoint(main->WorldToScreenPoint(position));
}

} // namespace BrindleGames::Cameras
