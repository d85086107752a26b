/*
 * Feeds FramePacer made-up display times in milliseconds and counts the frames it lets run, so no
 * test waits on a real clock.
 */
#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>
#include <vector>

namespace Engine {
namespace {

// How many of `frames` display frames at displayHz (with jitter alternating +-jitterMs) run.
int RunFrames(int displayHz, int target, int frames, double jitterMs = 0.0) {
    FramePacer pacer;
    int ran = 0;
    for (int i = 0; i < frames; ++i) {
        // Even frames come late and odd ones early: at 60 Hz with 1.5 ms the gaps alternate
        // between about 13.7 and 19.7 ms.
        const double jitter = (i % 2 == 0 ? 1.0 : -1.0) * jitterMs;
        ran += pacer.ShouldRun(i * 1000.0 / displayHz + jitter, target) ? 1 : 0;
    }
    return ran;
}

TEST(FramePacer, KeepsToTheTargetRateOnAnyDisplay) {
    const struct {
        int displayHz, target, frames, expected;
        double jitterMs;
    } cases[] = {
        {60, 60, 120, 120, 0.0},  {60, 60, 120, 120, 1.5},  {60, 30, 120, 60, 0.0},
        {60, 30, 120, 60, 1.5},   {120, 60, 240, 120, 0.0}, {120, 60, 240, 120, 1.0},
        {144, 60, 288, 120, 0.0}, {60, -1, 120, 120, 0.0},  {30, 60, 60, 60, 0.0},
    };
    for (const auto& c : cases) {
        const int ran = RunFrames(c.displayHz, c.target, c.frames, c.jitterMs);
        // One frame of slack covers the ends of the run. 288 frames at 144 Hz last two seconds, so
        // a target of 60 expects 120.
        EXPECT_NEAR(ran, c.expected, 1)
            << c.displayHz << " Hz display, target " << c.target << ", jitter " << c.jitterMs;
    }
}

TEST(FramePacer, AfterAStallRunsAtOnceWithoutCatchingUp) {
    FramePacer pacer;
    EXPECT_TRUE(pacer.ShouldRun(0.0, 30));
    EXPECT_TRUE(pacer.ShouldRun(1000.0, 30)) << "a frame after a long pause runs";
    // Only 16.7 ms have passed since the last run, short of the 33.3 ms that a target of 30 asks
    // for.
    EXPECT_FALSE(pacer.ShouldRun(1016.7, 30)) << "and the next display frame does not, as if making up";
    EXPECT_TRUE(pacer.ShouldRun(1033.3, 30));
}

TEST(FramePacer, SwapIntervalForTheTargetRate) {
    EXPECT_EQ(SwapIntervalFor(60, 60), 1);
    EXPECT_EQ(SwapIntervalFor(60, 30), 2);
    // 144 / 60 is 2.4, which gives 2. The rows below show that the result stays at 1 for unusable
    // rates.
    EXPECT_EQ(SwapIntervalFor(144, 60), 2);
    EXPECT_EQ(SwapIntervalFor(60, 120), 1);
    EXPECT_EQ(SwapIntervalFor(0, 30), 1);
    EXPECT_EQ(SwapIntervalFor(60, -1), 1);
}

} // namespace
} // namespace Engine
