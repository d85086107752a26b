/*
 * Converts page coordinates and browser pointer reports into engine input. CssToSurface and
 * SafeAreaFromInsets scale by the same per-axis ratio, while PointerTracker keeps the held fingers
 * in a list and one mouse flag beside it. Touch and mouse calls both end in Queue, which collects
 * events and keeps the primary pointer's state up to date. Those events wait there until Flush
 * hands them to a frame's input, so callbacks may arrive at any moment between frames.
 */
#include "engine/platform/web/PointerTracker.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Y is flipped before scaling. With a 400x800 CSS canvas drawn at 800x1600, the point (100, 200)
// becomes (200, (800 - 200) * 2) = (200, 1200). A canvas without a CSS size yet uses a scale of 1
// instead of dividing by zero.
Vec2 CssToSurface(const SurfaceMetrics& m, double cssX, double cssY) {
    const double sx = m.cssWidth > 0.0 ? m.pixelWidth / m.cssWidth : 1.0;
    const double sy = m.cssHeight > 0.0 ? m.pixelHeight / m.cssHeight : 1.0;
    return {static_cast<float>(cssX * sx), static_cast<float>((m.cssHeight - cssY) * sy)};
}

Rect SafeAreaFromInsets(const SurfaceMetrics& m, double top, double right, double bottom, double left) {
    const double sx = m.cssWidth > 0.0 ? m.pixelWidth / m.cssWidth : 1.0;
    const double sy = m.cssHeight > 0.0 ? m.pixelHeight / m.cssHeight : 1.0;
    // Negative, NaN and infinite insets count as no inset.
    auto inset = [](double v) { return std::isfinite(v) && v > 0.0 ? v : 0.0; };
    const double l = inset(left) * sx, r = inset(right) * sx;
    const double b = inset(bottom) * sy, t = inset(top) * sy;
    Rect area;
    area.x = static_cast<float>(std::min(l, static_cast<double>(m.pixelWidth)));
    area.y = static_cast<float>(std::min(b, static_cast<double>(m.pixelHeight)));
    area.width = static_cast<float>(std::max(0.0, m.pixelWidth - l - r));
    area.height = static_cast<float>(std::max(0.0, m.pixelHeight - t - b));
    return area;
}

float ClampFrameTime(double seconds, float maxFrameTime) {
    // Written as a negated test so that NaN also ends up as 0.
    if (!(seconds > 0.0)) {
        return 0.f;
    }
    return static_cast<float>(std::min(seconds, static_cast<double>(maxFrameTime)));
}

// Ids of lifted fingers are reused: with 0, 1 and 2 down, lifting 1 makes the next finger 1 again.
// The mouse is not in the list, so it must be released before a finger asks for an id.
int PointerTracker::FreePointerId() const {
    for (int id = 0;; ++id) {
        const bool taken =
            std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.pointerId == id; });
        if (!taken) {
            return id;
        }
    }
}

// The result points into the touches vector, so adding or erasing a touch invalidates it.
PointerTracker::Touch* PointerTracker::Find(long identifier) {
    auto it = std::find_if(touches.begin(), touches.end(),
                           [identifier](const Touch& t) { return t.identifier == identifier; });
    return it == touches.end() ? nullptr : &*it;
}

void PointerTracker::Queue(PointerPhase phase, int pointerId, Vec2 position) {
    // A finger reports many moves per frame; the engine only needs where it got to.
    if (phase == PointerPhase::Move && !queued.empty() && queued.back().phase == PointerPhase::Move &&
        queued.back().pointerId == pointerId) {
        queued.back().position = position;
    } else {
        queued.push_back({phase, pointerId, position});
    }
    if (pointerId == 0) {
        primaryPosition = position;
        if (phase == PointerPhase::Down) {
            primaryDown = true;
        } else if (phase == PointerPhase::Up) {
            primaryDown = false;
        }
    }
}

void PointerTracker::TouchDown(long identifier, Vec2 position) {
    // A start for a finger already held becomes a move, so one identifier never occupies two
    // entries.
    if (Touch* known = Find(identifier)) {
        known->position = position;
        Queue(PointerPhase::Move, known->pointerId, position);
        return;
    }
    if (mouseDown) {
        // A finger takes over from a held mouse button (a laptop with a touch screen).
        MouseUp(mousePosition);
    }
    const int id = FreePointerId();
    touches.push_back({identifier, id, position});
    Queue(PointerPhase::Down, id, position);
}

void PointerTracker::TouchMove(long identifier, Vec2 position) {
    if (Touch* known = Find(identifier)) {
        known->position = position;
        Queue(PointerPhase::Move, known->pointerId, position);
    }
}

void PointerTracker::TouchUp(long identifier, Vec2 position) {
    auto it = std::find_if(touches.begin(), touches.end(),
                           [identifier](const Touch& t) { return t.identifier == identifier; });
    if (it == touches.end()) {
        return;
    }
    // The id is copied out first because erase invalidates the iterator.
    const int id = it->pointerId;
    touches.erase(it);
    Queue(PointerPhase::Up, id, position);
}

void PointerTracker::MouseDown(Vec2 position) {
    if (!touches.empty() || mouseDown) {
        return;
    }
    mouseDown = true;
    mousePosition = position;
    Queue(PointerPhase::Down, 0, position);
}

void PointerTracker::MouseMove(Vec2 position) {
    if (!mouseDown) {
        return;
    }
    mousePosition = position;
    Queue(PointerPhase::Move, 0, position);
}

void PointerTracker::MouseUp(Vec2 position) {
    if (!mouseDown) {
        return;
    }
    mouseDown = false;
    mousePosition = position;
    Queue(PointerPhase::Up, 0, position);
}

void PointerTracker::ReleaseAll() {
    // TouchUp removes the entry it is given, so the loop ends, and each finger gets an Up at its
    // last known position.
    while (!touches.empty()) {
        TouchUp(touches.front().identifier, touches.front().position);
    }
    MouseUp(mousePosition);
}

void PointerTracker::Flush(InputState& input) {
    input.events.insert(input.events.end(), queued.begin(), queued.end());
    queued.clear();
    // This is the state after the last event: a tap that starts and ends within one frame shows up
    // in events but leaves primaryDown false.
    input.primaryDown = primaryDown;
    input.primaryPosition = primaryPosition;
}

} // namespace Engine
