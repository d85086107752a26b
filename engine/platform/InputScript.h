// A scripted session for the headless platform: pointer presses, moves, drags and releases, and
// application pause, resume and quit, each at a frame or a game time.
//
// JSON form:
//   { "units": "pixels" | "fraction",            (default pixels; fraction = 0..1 of the surface)
//     "events": [
//       { "frame": 10, "press": [540, 400] },
//       { "time": 1.5, "move": [600, 400] },
//       { "time": 2.0, "drag": { "to": [300, 400], "seconds": 0.5 } },  (moves every frame from where the
//       pointer is) { "frame": 90, "release": true }, { "frame": 100, "pause": true }, { "frame": 110,
//       "resume": true }, { "frame": 200, "quit": true } ] }
// Positions are in pixels from the bottom-left corner, y up. Events may be written in any order: they
// are delivered by the frame they fall in, in the written order among those of the same frame. An
// unknown member or a value of the wrong type is refused with the event's index.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct ScriptedAction {
    enum class Kind { Press, Move, Drag, Release, Pause, Resume, Quit };
    Kind kind = Kind::Press;
    // Exactly one of frame (>= 0) or time (>= 0) is set; the other is -1.
    long long frame = -1;
    double time = -1.0;
    Vec2 position{0.f};
    bool hasPosition = false;
    float seconds = 0.f; // drag length
};

// The latest frame and time an event may name: beyond them no run gets (days of frames).
inline constexpr long long MaxScriptFrame = 100000000;
inline constexpr double MaxScriptSeconds = 1000000.0;
// The largest script file read, in bytes: far more than days of recorded input take.
inline constexpr std::uintmax_t MaxScriptBytes = 64ull * 1024 * 1024;

struct InputScript {
    std::vector<ScriptedAction> actions;
    bool fractionUnits = false;
};

// Reads a script; on failure returns false with a message naming the place and the problem.
bool ParseInputScript(std::string_view jsonText, InputScript& out, std::string& error);
// Reads a script file as the game reads its data files: only a regular file of at most
// MaxScriptBytes, so a FIFO or a device given by mistake fails at once with the file named
// instead of hanging or filling memory.
bool LoadInputScript(const std::string& path, InputScript& out, std::string& error);

} // namespace Engine
