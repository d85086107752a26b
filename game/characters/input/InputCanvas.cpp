/*
 * Prepares the canvas for rendering through the UI camera and passes pointer events on to the
 * input system given to SetCanvasProperties. Until a system has been given, events are dropped.
 * Presses and releases carry no data, clicks carry the pointer position, and the drag events carry
 * the movement delta.
 */
#include "game/characters/input/InputCanvas.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/characters/input/InputSystem.h"
#include "game/framework/UiPlane.h"

namespace BrindleGames::GamePlay::Characters::Inputs {

Engine::Canvas* InputCanvas::Canvas() {
    if (!_canvas) {
        _canvas = GetComponent<Engine::Canvas>();
    }
    return _canvas.Get();
}

void InputCanvas::SetCanvasProperties(InputSystem* system) {
    // Stored before the canvas lookup, so events are forwarded even if no Canvas component is
    // found.
    inputSystem = system;
    if (Engine::Canvas* canvas = Canvas()) {
        canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
        // The camera service hands out the camera of the object tagged "UICamera".
        canvas->SetWorldCamera(Engine::Camera::FindWithTag(GetEngine(), "UICamera"));
        // CameraSystem unprojects its converted points at this same constant; with a different
        // distance here, they would no longer land on this canvas's plane.
        canvas->SetPlaneDistance(static_cast<float>(UiPlaneDistance));
    }
}

void InputCanvas::OnPointerDown(Engine::PointerEventData&) {
    if (InputSystem* system = inputSystem.Get()) {
        system->PointerDown();
    }
}

void InputCanvas::OnPointerUp(Engine::PointerEventData&) {
    if (InputSystem* system = inputSystem.Get()) {
        system->PointerUp();
    }
}

void InputCanvas::OnPointerClick(Engine::PointerEventData& data) {
    if (InputSystem* system = inputSystem.Get()) {
        system->PointerClick(data.position);
    }
}

void InputCanvas::OnBeginDrag(Engine::PointerEventData& data) {
    if (InputSystem* system = inputSystem.Get()) {
        system->DragStart(data.delta);
    }
}

void InputCanvas::OnDrag(Engine::PointerEventData& data) {
    if (InputSystem* system = inputSystem.Get()) {
        system->DragExecuting(data.delta);
    }
}

void InputCanvas::OnEndDrag(Engine::PointerEventData& data) {
    if (InputSystem* system = inputSystem.Get()) {
        system->DragEnd(data.delta);
    }
}

} // namespace BrindleGames::GamePlay::Characters::Inputs
