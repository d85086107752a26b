/*
 * Checks how DrawingSizeFor turns a canvas size in points, a screen ratio and a quality cap into
 * whole pixels, with one table row per case and the row's text naming any failure.
 */
#include "engine/platform/DrawingSize.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace Engine {
namespace {

TEST(DrawingSize, TheQualityCapSetsThePixelsDrawn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        double pointsWidth, pointsHeight, deviceRatio, maxRatio;
        int width, height;
        // The ratio really drawn, which rounding can shift: 411 points at 2.625 make 1078.875
        // pixels, drawn as 1079, so the expected value is 1079 / 411 and not 2.625.
        float pixelRatio;
    } cases[] = {
        {"below the cap: every pixel the screen has", 540, 960, 1, 2, 540, 960, 1.f},
        {"at the cap", 540, 960, 2, 2, 1080, 1920, 2.f},
        {"a phone at 3 with a cap of 2", 360, 640, 3, 2, 720, 1280, 2.f},
        {"a phone at 3 with a cap of 1.5", 360, 640, 3, 1.5, 540, 960, 1.5f},
        {"a fractional screen is rounded", 411, 731, 2.625, 4, 1079, 1919, 1079.f / 411.f},
        {"a ratio that is no number counts as 1", 540, 960, nan, 2, 540, 960, 1.f},
        {"a zero ratio from the browser counts as 1", 540, 960, 0, 2, 540, 960, 1.f},
        {"a cap that is no number leaves the screen's ratio", 540, 960, 2, nan, 1080, 1920, 2.f},
        {"a negative cap leaves the screen's ratio", 540, 960, 2, -1, 1080, 1920, 2.f},
        {"no ratio below a quarter", 800, 400, 0.1, 2, 200, 100, 0.25f},
        {"a hidden canvas is one pixel", 0, 0, 2, 2, 1, 1, 2.f},
        {"an endless canvas stays within what a GPU can hold", inf, 100, 1, 2, 1, 100, 1.f},
        {"a huge canvas stays within what a GPU can hold", 1e9, 100, 1, 2, 16384, 100, 16384.f / 1e9f},
    };
    for (const auto& c : cases) {
        const DrawingSize size = DrawingSizeFor(c.pointsWidth, c.pointsHeight, c.deviceRatio, c.maxRatio);
        EXPECT_EQ(size.width, c.width) << c.what;
        EXPECT_EQ(size.height, c.height) << c.what;
        // The tolerance is finer than the gap between 2.625 and 1079 / 411, about 0.0003, so
        // handing back the ratio from before rounding would fail the fractional row.
        EXPECT_NEAR(size.pixelRatio, c.pixelRatio, 1e-4f) << c.what;
    }
}

} // namespace
} // namespace Engine
