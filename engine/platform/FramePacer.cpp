#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

bool FramePacer::ShouldRun(double nowMs, int targetRate) {
    if (targetRate <= 0) {
        nextMs = -1.0;
        return true;
    }
    const double interval = 1000.0 / targetRate;
    if (nextMs < 0.0 || nowMs - nextMs > interval) {
        nextMs = nowMs;
    }
    // Display frames come with some jitter: one a little early for its slot still runs.
    if (nowMs + interval * 0.2 < nextMs) {
        return false;
    }
    nextMs += interval;
    return true;
}

int SwapIntervalFor(int displayRate, int targetRate) {
    if (displayRate <= 0 || targetRate <= 0) {
        return 1;
    }
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(displayRate) / targetRate)));
}

} // namespace Engine
