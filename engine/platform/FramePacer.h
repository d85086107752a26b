// Keeps a frame loop driven by the display (animation frames, vsync) to a lower target rate: it
// says which display frames run a game frame. A target at or above the display's rate runs every
// frame; a loop that fell behind starts its schedule again instead of running frames back to back.
#pragma once

namespace Engine {

class FramePacer {
public:
    // nowMs: the display frame's time; targetRate <= 0: every frame runs.
    bool ShouldRun(double nowMs, int targetRate);

private:
    double nextMs = -1.0;
};

// Display frames per game frame for a swap interval: 60 Hz at a target of 30 swaps every second
// frame. At least 1; 1 when either rate is unknown (<= 0).
int SwapIntervalFor(int displayRate, int targetRate);

} // namespace Engine
