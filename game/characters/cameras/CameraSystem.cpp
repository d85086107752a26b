/*
 * Looks up two cameras by tag when first needed and keeps references to them for later calls.
 * Point conversion needs both cameras and passes through screen space. Shaking needs one camera
 * and the tween engine, and moves either the camera's CameraBrain offset or, without a brain, its
 * transform. On both routes, earlier tweens on that target are ended before the new shake starts,
 * and a completion callback restores the resting value.
 */
#include "game/characters/cameras/CameraSystem.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "game/framework/UiPlane.h"

namespace BrindleGames::Cameras {

Engine::Camera* CameraSystem::UICamera() {
    // A failed search leaves the reference empty, so the next call searches again; a camera that
    // appears later is still found.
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
        // With either camera absent, the point comes back unconverted.
        return position;
    }
    Engine::Vec3 screen = main->WorldToScreenPoint(position);
    // The depth in front of the main camera means nothing to the UI camera: unprojected at that
    // depth, a point of a perspective UI camera lands off the canvas plane, nearer the middle of
    // the screen (a sign meant for his head showed at his belly).
    screen.z = static_cast<float>(UiPlaneDistance);
    return ui->ScreenToWorldPoint(screen);
}

void CameraSystem::Shake(Engine::Camera* camera, float duration, float strength, int vibrato, int randomness,
                         bool fadeOut) {
    if (!camera) {
        camera = MainCamera();
    }
    auto* tweens = GetEngine().GetModule<Engine::TweenEngine>();
    if (!camera || !tweens) {
        return;
    }
    Engine::Transform& transform = camera->GetTransform();
    if (auto* brain = camera->GetComponent<Engine::CameraBrain>()) {
        tweens->KillTarget(brain, true);
        brain->positionOffset = Engine::Vec3(0.f);
        // The completion callback goes through this reference, so it writes the offset only if the
        // brain can still be reached.
        Engine::Ref<Engine::CameraBrain> shaken(brain);
        tweens
            ->ShakeVec3(
                Engine::TweenTarget(*brain), [brain] { return brain->positionOffset; },
                [brain](Engine::Vec3 v) { brain->positionOffset = v; }, duration, Engine::Vec3(strength),
                vibrato, static_cast<float>(randomness), fadeOut)
            .OnComplete([shaken] {
                if (Engine::CameraBrain* b = shaken.Get()) {
                    b->positionOffset = Engine::Vec3(0.f);
                }
            });
        return;
    }
    tweens->KillTarget(&transform, true);
    // Read after the kill above: a pose taken in the middle of an earlier shake would be restored
    // as the resting one, and the camera would drift with repeated shakes.
    const Engine::Vec3 position = transform.LocalPosition();
    const Engine::Quat rotation = transform.LocalRotation();
    Engine::Ref<Engine::Camera> shaken(camera);
    tweens->ShakePosition(transform, duration, strength, vibrato, static_cast<float>(randomness), fadeOut)
        .OnComplete([shaken, position, rotation] {
            if (Engine::Camera* c = shaken.Get()) {
                c->GetTransform().SetLocalPosition(position);
                c->GetTransform().SetLocalRotation(rotation);
            }
        });
}

} // namespace BrindleGames::Cameras
