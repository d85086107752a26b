// The screen-space surface that receives the game's touches (everywhere no window's control lies
// on top) and hands them to the input system.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {
class Canvas;
}

namespace BrindleGames::GamePlay::Characters::Inputs {

class InputSystem;

class InputCanvas final : public Engine::Component,
                          public Engine::IPointerDownHandler,
                          public Engine::IPointerUpHandler,
                          public Engine::IPointerClickHandler,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler {
public:
    // Where events go from now on; the canvas renders through the UI camera.
    void SetCanvasProperties(InputSystem* system);

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerClick(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

private:
    Engine::Canvas* Canvas();
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<InputSystem> inputSystem;
};

} // namespace BrindleGames::GamePlay::Characters::Inputs
