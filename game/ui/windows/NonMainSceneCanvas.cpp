/*
 * On Awake, has the canvas on its own object rendered by the UI camera at WindowSystem's plane
 * distance, matching what WindowSystem::Instantiate does for camera-space windows; without a
 * canvas it does nothing.
 */
#include "game/ui/windows/NonMainSceneCanvas.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/ui/windows/UiCamera.h"
#include "game/ui/windows/WindowSystem.h"

namespace BrindleGames::Windows {

Engine::Canvas* NonMainSceneCanvas::Canvas() {
    if (!_canvas) {
        _canvas = GetComponent<Engine::Canvas>();
    }
    return _canvas.Get();
}

void NonMainSceneCanvas::Awake() {
    if (Engine::Canvas* canvas = Canvas()) {
        canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(FindUiCamera(GetEngine()));
        canvas->SetPlaneDistance(static_cast<float>(WindowSystem::PLANE_DISTANCE));
    }
}

} // namespace BrindleGames::Windows
