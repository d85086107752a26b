/*
 * Turns the frame's pointer events into calls on the handler interfaces of scene objects. OnInput
 * brings the canvases up to date and routes each event to the state kept for its pointer id. Press
 * picks the objects that take the press and the drag, Move decides when a held pointer becomes a
 * drag, and Release sends the up, click and drag end calls and clears the gesture. The drag target
 * picked at the press stays the same until the release, wherever the pointer goes.
 */
#include "engine/ui/UiInput.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycast.h"

#include <algorithm>

namespace Engine {

namespace {

template <class I> bool HasHandler(const SceneObject& object) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.GetComponentAt(i);
        if (!c.State().destroyed && c.IsActiveAndEnabled() && c.As<I>()) {
            return true;
        }
    }
    return false;
}

// The first object from start up through its parents that handles I.
template <class I> SceneObject* HandlerObject(SceneObject* start) {
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent()) {
        if (HasHandler<I>(t->GetSceneObject())) {
            return &t->GetSceneObject();
        }
    }
    return nullptr;
}

// Calls every handler of I on the object; a handler may destroy others, so they are held weakly.
template <class I, class F> void Execute(SceneObject* object, F&& call) {
    if (!object) {
        return;
    }
    // A fixed buffer: this runs on every move of a drag, which must not allocate.
    constexpr int MaxHandlers = 16;
    // Collected before the first call, because a handler may change the component list. At most 16
    // handlers on one object are called.
    Ref<Component> handlers[MaxHandlers];
    int count = 0;
    for (int i = 0; i < object->ComponentCount() && count < MaxHandlers; ++i) {
        Component& c = object->GetComponentAt(i);
        if (!c.State().destroyed && c.As<I>()) {
            handlers[count++] = &c;
        }
    }
    for (int i = 0; i < count; ++i) {
        Component* c = handlers[i].Get();
        // Checked again at call time, since an earlier handler may have destroyed or disabled this
        // one.
        if (c && c->IsActiveAndEnabled()) {
            Guard("UI pointer handler", [&] { call(*c->As<I>()); });
        }
    }
}

SceneObject* TopHit(Engine& engine, Vec2 position, UiRaycaster& raycaster) {
    const std::vector<UiRaycastHit>& hits = raycaster.RaycastAll(engine, position);
    return hits.empty() ? nullptr : &hits.front().graphic->GetSceneObject();
}

} // namespace

UiInput* GetUiInput(Engine& engine) { return engine.GetModule<UiInput>(); }

float UiInput::EffectiveDragThreshold(Engine& engine) const {
    // A dragThreshold of 10 at a pixel ratio of 2.5 means 25 screen pixels. A negative ratio
    // counts as 0, and then the first move starts a drag.
    return dragThreshold * std::max(engine.GetScreen().pixelRatio, 0.f);
}

bool UiInput::IsPointerDown(int pointerId) const {
    return std::any_of(pointers.begin(), pointers.end(),
                       [&](const PointerState& p) { return p.data.pointerId == pointerId && p.down; });
}

const PointerEventData* UiInput::Pointer(int pointerId) const {
    for (const PointerState& p : pointers) {
        if (p.data.pointerId == pointerId) {
            return &p.data;
        }
    }
    return nullptr;
}

bool UiInput::AnyPointerDown() const {
    return std::any_of(pointers.begin(), pointers.end(), [](const PointerState& p) { return p.down; });
}

// States are kept after a release, so a returning id finds its last position and Pointer still
// answers for it.
UiInput::PointerState& UiInput::StateFor(int pointerId) {
    for (PointerState& p : pointers) {
        if (p.data.pointerId == pointerId) {
            return p;
        }
    }
    PointerState& p = pointers.emplace_back();
    p.data.pointerId = pointerId;
    return p;
}

void UiInput::OnInput(Engine& engine) {
    const InputState& input = engine.Input();
    // Taken over only when it changes; otherwise an unchanged platform position would overwrite
    // the one set by the routed events.
    if (input.primaryPosition != platformPosition) {
        platformPosition = input.primaryPosition;
        primaryPosition = platformPosition;
    }
    if (input.events.empty()) {
        return;
    }
    // Pointers must meet the canvases where they are this frame (the screen may have changed); a
    // canvas whose layout still stands does nothing. Index loop: a layout may add a rect transform,
    // never a canvas, but stay safe.
    auto canvases = engine.Enabled<Canvas>();
    for (size_t i = 0; i < canvases.size(); ++i) {
        canvases[i]->UpdateLayout();
    }
    // Handlers may push events of their own; route only this frame's.
    events.assign(input.events.begin(), input.events.end());
    for (const PointerEvent& e : events) {
        Route(engine, e);
    }
}

void UiInput::Route(Engine& engine, const PointerEvent& event) {
    // Must run before Press marks the pointer as down: the first pointer to go down becomes the
    // primary one, and later ones do not replace it while any is held.
    if (event.phase == PointerPhase::Down && !AnyPointerDown()) {
        primaryId = event.pointerId;
    }
    // A second finger does not move the primary position during a gesture, but with nothing held
    // any pointer does.
    if (event.pointerId == primaryId || !AnyPointerDown()) {
        primaryPosition = event.position;
    }
    PointerState& state = StateFor(event.pointerId);
    PointerEventData& data = state.data;
    // Needs the previous position, so it comes before the next line.
    data.delta = event.position - data.position;
    data.position = event.position;
    switch (event.phase) {
    case PointerPhase::Down:
        if (state.down) {
            Release(engine, state); // a lost release: finish the old gesture first
        }
        // The distance from where the pointer was last seen is not a movement of the new gesture.
        data.delta = Vec2(0.f);
        Press(engine, state);
        break;
    case PointerPhase::Move:
        if (state.down) {
            Move(engine, state);
        }
        break;
    case PointerPhase::Up:
        if (state.down) {
            Release(engine, state);
        }
        break;
    }
}

void UiInput::Press(Engine& engine, PointerState& state) {
    PointerEventData& data = state.data;
    state.down = true;
    data.pressPosition = data.position;
    data.dragging = false;
    data.eligibleForClick = true;
    SceneObject* hit = TopHit(engine, data.position, raycaster);
    data.pointerCurrentRaycast = hit;
    SceneObject* pressed = HandlerObject<IPointerDownHandler>(hit);
    // Without a press handler, the nearest click handler is remembered so that the release can be
    // matched to it; it gets no call yet.
    data.pointerPress = pressed ? pressed : HandlerObject<IPointerClickHandler>(hit);
    data.pointerDrag = HandlerObject<IDragHandler>(hit);
    Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void UiInput::Move(Engine& engine, PointerState& state) {
    PointerEventData& data = state.data;
    if (!data.pointerDrag) {
        return; // nothing listens to moves: no need to find what is under the pointer
    }
    data.pointerCurrentRaycast = TopHit(engine, data.position, raycaster);
    if (!data.dragging) {
        float threshold = EffectiveDragThreshold(engine);
        Vec2 moved = data.position - data.pressPosition;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and starts the drag.
        if (glm::dot(moved, moved) < threshold * threshold) {
            return;
        }
        data.dragging = true;
        data.eligibleForClick = false;
        // When another object takes the drag, the pressed one gets its up call now and is
        // forgotten, so Release does not send it a second one. If both are the same object, it
        // stays pressed until the release.
        if (data.pointerPress != data.pointerDrag) {
            Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.pointerPress = nullptr;
        }
        Execute<IBeginDragHandler>(data.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    // The move that starts a drag also sends the first drag call; its delta covers this event
    // alone, not the whole way from the press.
    Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void UiInput::Release(Engine& engine, PointerState& state) {
    PointerEventData& data = state.data;
    SceneObject* hit = TopHit(engine, data.position, raycaster);
    data.pointerCurrentRaycast = hit;
    SceneObject* pressed = data.pointerPress.Get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The search climbs from the object under the pointer, so letting go over a child of the
    // pressed object still clicks, provided no nearer object handles clicks. A drag has already
    // cleared the eligibility.
    if (pressed && data.eligibleForClick && HandlerObject<IPointerClickHandler>(hit) == pressed) {
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Cleared after the calls above, so handlers can still read the press and drag objects and the
    // pointer still counts as down.
    state.down = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
}

} // namespace Engine
