// Turns the browser's touches and mouse into the engine's pointers: the first finger down (or the
// mouse button) is pointer 0 and later fingers take the lowest free id, so a game that reads only
// the primary pointer follows the finger that started the gesture. Plain C++ with no browser
// calls, so the mapping can be checked off the web.
#pragma once

#include "engine/core/Input.h"

#include <vector>

namespace Engine {

// The canvas as the page lays it out (CSS pixels) and as the GPU draws it (surface pixels).
struct SurfaceMetrics {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// A point in CSS pixels from the canvas's top-left corner, as surface pixels from its bottom-left.
Vec2 CssToSurface(const SurfaceMetrics& metrics, double cssX, double cssY);

// The safe area in surface pixels from the page's safe-area insets (CSS pixels); an inset larger
// than the canvas leaves an empty area rather than a negative one.
Rect SafeAreaFromInsets(const SurfaceMetrics& metrics, double top, double right, double bottom, double left);

// The time since the last frame as the engine should see it: never negative, and a tab that slept
// or a debugger stop comes back as one long frame instead of a jump through the level.
float ClampFrameTime(double seconds, float maxFrameTime);

class PointerTracker {
public:
    // Positions are surface pixels. identifier is the browser's Touch.identifier.
    void TouchDown(long identifier, Vec2 position);
    void TouchMove(long identifier, Vec2 position);
    // Touch end and touch cancel alike.
    void TouchUp(long identifier, Vec2 position);

    // The mouse is pointer 0 and moves only while its button is held, like a finger. Browsers
    // repeat touches as mouse events, so the mouse is ignored while any finger is down.
    void MouseDown(Vec2 position);
    void MouseMove(Vec2 position);
    void MouseUp(Vec2 position);

    // Lifts every pointer: fingers raised while the page was hidden never report it.
    void ReleaseAll();

    // Appends the events since the last flush to the frame's input and sets its primary pointer.
    void Flush(InputState& input);

    int ActivePointers() const { return static_cast<int>(touches.size()) + (mouseDown ? 1 : 0); }

private:
    struct Touch {
        long identifier = 0;
        int pointerId = 0;
        Vec2 position{0.f};
    };
    int FreePointerId() const;
    void Queue(PointerPhase phase, int pointerId, Vec2 position);
    Touch* Find(long identifier);

    std::vector<Touch> touches;
    std::vector<PointerEvent> queued;
    bool mouseDown = false;
    Vec2 mousePosition{0.f};
    bool primaryDown = false;
    Vec2 primaryPosition{0.f};
};

} // namespace Engine
