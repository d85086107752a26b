// What the UI input step tells interested components about a pointer, and the interfaces a
// component implements to hear it. Positions and deltas are screen pixels (origin bottom-left);
// the delta is the movement since the previous event of the same pointer.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class SceneObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.f};
    Vec2 delta{0.f};
    Vec2 pressPosition{0.f};
    // The raycast target under the pointer at this event, if any (moves look only while dragging).
    Ref<SceneObject> pointerCurrentRaycast;
    // The object that received the press (or would have received a click) and the one that drags.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> pointerDrag;
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

} // namespace Engine
