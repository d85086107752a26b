// What the platform tells the engine about the screen and the pointer. Positions are in pixels
// with the origin at the bottom-left of the surface, y up.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace Engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

struct Screen {
    int width = 1080;
    int height = 1920;
    float pixelRatio = 1.f;
    // The part of the surface not covered by notches and rounded corners.
    Rect safeArea{0, 0, 1080, 1920};
    int processorCount = 1;
};

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vec2 position{0.f};
};

// Pointer events of the current frame, in the order the platform delivered them, and the state of
// the primary pointer after them.
struct InputState {
    std::vector<PointerEvent> events;
    bool primaryDown = false;
    Vec2 primaryPosition{0.f};
};

} // namespace Engine
