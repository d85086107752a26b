/*
 * Turns a size in points into whole pixels to draw. One ratio is settled from the screen and the
 * cap, both sides are scaled by it, and the reported ratio is taken back from the rounded width.
 */
#include "engine/platform/DrawingSize.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr double SmallestRatio = 0.25;
constexpr double LargestSide = 16384.0;

double SaneRatio(double ratio) {
    return std::isfinite(ratio) && ratio > 0.0 ? ratio : 1.0;
}

int Pixels(double points, double ratio) {
    const double pixels = std::isfinite(points) ? points * ratio : 1.0;
    // Clamped before the cast, so the result fits an int.
    return static_cast<int>(std::lround(std::clamp(pixels, 1.0, LargestSide)));
}
} // namespace

DrawingSize DrawingSizeFor(double pointsWidth, double pointsHeight, double deviceRatio, double maxRatio) {
    const double cap = std::isfinite(maxRatio) && maxRatio > 0.0 ? maxRatio : LargestSide;
    // The floor is applied last and wins over a smaller cap: device 3 with cap 2 gives 2, cap 0.1
    // gives 0.25.
    const double ratio = std::max(SmallestRatio, std::min(SaneRatio(deviceRatio), cap));
    DrawingSize size;
    size.width = Pixels(pointsWidth, ratio);
    size.height = Pixels(pointsHeight, ratio);
    // What was drawn over what it covers, after rounding, so that pointers land where they point.
    size.pixelRatio = pointsWidth >= 1.0 && std::isfinite(pointsWidth)
                          ? static_cast<float>(size.width / pointsWidth)
                          : static_cast<float>(ratio);
    return size;
}

} // namespace Engine
