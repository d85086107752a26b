// The UI's event system: each frame, in the engine's input step, it routes the platform's pointer
// events to the components that implement the pointer interfaces (PointerEvents.h).
//
// Routing, per pointer:
//  - press: the top-most raycast target under the pointer (UiRaycast.h) is hit; the press goes to
//    the first object from the hit up through its parents with an IPointerDownHandler (or, if
//    none, the first with an IPointerClickHandler: it becomes the pressed object all the same),
//    and the first with an IDragHandler becomes the drag candidate.
//  - move while pressed: once the pointer is at least the drag threshold (dragThreshold pixels ×
//    the screen's pixel ratio; 10 by default) from where it was pressed, the drag candidate gets
//    OnBeginDrag and then OnDrag for that same move; later moves go on to it even when the pointer
//    leaves it. A drag cancels the click (and, when the pressed object is not the dragged one, that
//    object gets its OnPointerUp at once).
//  - release: OnPointerUp to the pressed object; OnPointerClick to it when no drag began and the
//    click handler under the release point is that same object; then OnEndDrag if dragging.
// Handlers run inside the engine's guard. Only active and enabled components receive events;
// CanvasGroup blocksRaycasts = false makes its subtree transparent to pointers (they reach what
// lies below); interactable is checked by the controls themselves (Selectable).
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRaycast.h"

#include <vector>

namespace Engine {

class UiInput : public EngineModule {
public:
    // In pixels at a pixel ratio of 1.
    float dragThreshold = 10.f;

    void OnInput(Engine& engine) override;
    // Routes one event as OnInput does (for tools and tests that drive the UI directly).
    void Route(Engine& engine, const PointerEvent& event);

    // The primary pointer (the first finger down, or the mouse): where it was at the latest event
    // routed, or where the platform last put it.
    Vec2 PointerPosition() const { return primaryPosition; }
    bool IsPointerDown(int pointerId) const;
    // The state of a pointer seen so far, or null.
    const PointerEventData* Pointer(int pointerId) const;
    float EffectiveDragThreshold(Engine& engine) const;

private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
    };
    PointerState& StateFor(int pointerId);
    bool AnyPointerDown() const;
    void Press(Engine& engine, PointerState& state);
    void Move(Engine& engine, PointerState& state);
    void Release(Engine& engine, PointerState& state);

    std::vector<PointerState> pointers;
    std::vector<PointerEvent> events;
    UiRaycaster raycaster;
    int primaryId = -1;
    Vec2 primaryPosition{0.f};
    Vec2 platformPosition{0.f};
};

// The engine's UiInput module, or null.
UiInput* GetUiInput(Engine& engine);

} // namespace Engine
