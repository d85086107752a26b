// The browser-independent half of the web platform: finger and mouse mapping to pointer ids,
// CSS-to-surface coordinates, the safe area and the frame clock.
#include "engine/platform/web/PointerTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Engine {
namespace {

// A portrait page of 360 by 740 CSS points drawn at two pixels to the point; the expected numbers
// in the tests below rest on this ratio.
const SurfaceMetrics Phone{360.0, 740.0, 720, 1480};

// CSS counts y down from the top and the surface counts it up from the bottom, so y is flipped as
// well as scaled: 185 points down is 370 pixels, and 1480 - 370 is 1110.
TEST(WebSurface, CssPointsBecomeSurfacePixelsFromTheBottomLeft) {
    struct Case {
        double x, y;
        Vec2 expected;
    };
    const Case cases[] = {
        {0.0, 0.0, {0.f, 1480.f}},      // top-left corner of the page
        {0.0, 740.0, {0.f, 0.f}},       // bottom-left
        {360.0, 740.0, {720.f, 0.f}},   // bottom-right
        {180.0, 185.0, {360.f, 1110.f}},
    };
    for (const Case& c : cases) {
        const Vec2 p = CssToSurface(Phone, c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
    }
}

TEST(WebSurface, ACanvasNotYetLaidOutDoesNotDivideByZero) {
    // Both CSS sizes are zero, so a plain surface / CSS scale would be infinite. Only finite
    // results are asked for, not a certain position.
    const Vec2 p = CssToSurface(SurfaceMetrics{0.0, 0.0, 1, 1}, 5.0, 5.0);
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_TRUE(std::isfinite(p.y));
}

TEST(WebSurface, SafeAreaLeavesOutTheInsets) {
    // A notch of 47 CSS px at the top and a home bar of 34 at the bottom, at ratio 2.
    const Rect area = SafeAreaFromInsets(Phone, 47.0, 0.0, 34.0, 0.0);
    // The bottom inset of 34 becomes y = 68, since y starts at the bottom. The top inset of 47
    // becomes 94 and only shortens the height.
    EXPECT_EQ(area, (Rect{0.f, 68.f, 720.f, 1480.f - 94.f - 68.f}));
    EXPECT_EQ(SafeAreaFromInsets(Phone, 0, 0, 0, 0), (Rect{0.f, 0.f, 720.f, 1480.f}));
}

TEST(WebSurface, UnusableInsetsAreIgnoredAndOversizedOnesLeaveAnEmptyArea) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each side that is negative or no number counts as zero, which leaves the full surface.
    EXPECT_EQ(SafeAreaFromInsets(Phone, nan, -5.0, nan, -1.0), (Rect{0.f, 0.f, 720.f, 1480.f}));
    // Together the insets ask for 2000 pixels of 1480. The height has to stop at zero rather than
    // turn negative, and y has to stay on the surface.
    const Rect squeezed = SafeAreaFromInsets(Phone, 500.0, 0.0, 500.0, 0.0);
    EXPECT_EQ(squeezed.height, 0.f);
    EXPECT_LE(squeezed.y, 1480.f);
}

// A tab that was asleep for 30 seconds must not hand the game one giant step, so it gets the limit
// of 0.1. A clock running backwards, or no number at all, gives a step of zero.
TEST(WebClock, FrameTimeIsClampedToTheLongestFrame) {
    EXPECT_FLOAT_EQ(ClampFrameTime(1.0 / 60.0, 0.1f), 1.f / 60.f);
    EXPECT_FLOAT_EQ(ClampFrameTime(30.0, 0.1f), 0.1f);
    EXPECT_EQ(ClampFrameTime(-0.5, 0.1f), 0.f);
    EXPECT_EQ(ClampFrameTime(std::numeric_limits<double>::quiet_NaN(), 0.1f), 0.f);
}

// Gives each test a fresh tracker and keeps the primary pointer's state from the latest flush.
class PointerTrackerTest : public ::testing::Test {
protected:
    // Hands the tracker's waiting events to a new InputState, as a frame would. The primary fields
    // are overwritten on each call, so checks on them speak of the last flush only.
    std::vector<PointerEvent> Flush() {
        InputState input;
        tracker.Flush(input);
        primaryDown = input.primaryDown;
        primary = input.primaryPosition;
        return input.events;
    }
    PointerTracker tracker;
    bool primaryDown = false;
    Vec2 primary{0.f};
};

TEST_F(PointerTrackerTest, TheFirstFingerIsPointerZeroAndLaterOnesTakeTheLowestFreeId) {
    tracker.TouchDown(17, {10.f, 10.f});
    tracker.TouchDown(23, {20.f, 20.f});
    tracker.TouchDown(31, {30.f, 30.f});
    tracker.TouchUp(23, {20.f, 20.f});
    tracker.TouchDown(40, {40.f, 40.f}); // reuses id 1
    const auto events = Flush();
    ASSERT_EQ(events.size(), 5u);
    // The events keep the order of the calls: three downs, the lift of finger 23, then finger 40.
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[1].pointerId, 1);
    EXPECT_EQ(events[2].pointerId, 2);
    EXPECT_EQ(events[3].phase, PointerPhase::Up);
    EXPECT_EQ(events[3].pointerId, 1);
    EXPECT_EQ(events[4].pointerId, 1);
    EXPECT_TRUE(primaryDown);
    EXPECT_EQ(primary, Vec2(10.f, 10.f));
}

TEST_F(PointerTrackerTest, AfterThePrimaryFingerLiftsTheNextNewFingerIsPrimaryAgain) {
    tracker.TouchDown(1, {1.f, 1.f});
    tracker.TouchDown(2, {2.f, 2.f});
    tracker.TouchUp(1, {1.f, 1.f});
    tracker.TouchDown(3, {3.f, 3.f});
    const auto events = Flush();
    // Finger 2 keeps id 1 while the lift frees id 0, so finger 3 takes the lowest free id and
    // becomes primary.
    EXPECT_EQ(events.back().pointerId, 0);
    EXPECT_TRUE(primaryDown);
    EXPECT_EQ(primary, Vec2(3.f, 3.f));
}

TEST_F(PointerTrackerTest, MovesOfOnePointerWithinAFrameCollapseToTheLastPosition) {
    tracker.TouchDown(5, {0.f, 0.f});
    tracker.TouchMove(5, {1.f, 0.f});
    tracker.TouchMove(5, {2.f, 0.f});
    tracker.TouchMove(5, {3.f, 0.f});
    const auto events = Flush();
    // Four calls leave two events: the down stays on its own and the three moves become one.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].phase, PointerPhase::Move);
    EXPECT_EQ(events[1].position, Vec2(3.f, 0.f));
    EXPECT_TRUE(Flush().empty()) << "a flush hands events over once";
    // The empty flush just above has refreshed this field, so it shows that a held finger stays
    // down in a frame without events.
    EXPECT_TRUE(primaryDown) << "the primary pointer's state outlives the flush";
}

// A finger whose down was not seen has no id, so its move and lift must not create one.
TEST_F(PointerTrackerTest, UnknownFingersAreIgnored) {
    tracker.TouchMove(9, {1.f, 1.f});
    tracker.TouchUp(9, {1.f, 1.f});
    EXPECT_TRUE(Flush().empty());
    EXPECT_FALSE(primaryDown);
}

TEST_F(PointerTrackerTest, TheMouseActsAsAFingerOnlyWhileItsButtonIsHeld) {
    tracker.MouseMove({5.f, 5.f});
    tracker.MouseDown({10.f, 10.f});
    tracker.MouseMove({12.f, 10.f});
    tracker.MouseUp({14.f, 10.f});
    tracker.MouseMove({20.f, 20.f});
    const auto events = Flush();
    // The moves before the press and after the lift are dropped, which leaves down, move and up.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_EQ(events[2].position, Vec2(14.f, 10.f));
    EXPECT_FALSE(primaryDown);
}

// Browsers can send mouse events for a touch as well. Taking them too would press a second pointer
// for the same finger.
TEST_F(PointerTrackerTest, MouseEventsRepeatedFromATouchAreIgnored) {
    tracker.TouchDown(1, {10.f, 10.f});
    tracker.MouseDown({10.f, 10.f});
    tracker.MouseUp({10.f, 10.f});
    const auto events = Flush();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(primaryDown);
}

TEST_F(PointerTrackerTest, ReleaseAllLiftsEveryPointerWhereItWas) {
    tracker.TouchDown(1, {1.f, 1.f});
    tracker.TouchMove(1, {4.f, 4.f});
    tracker.TouchDown(2, {2.f, 2.f});
    // Empties the queue first, so that the events counted below come from ReleaseAll alone.
    Flush();
    tracker.ReleaseAll();
    const auto events = Flush();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, PointerPhase::Up);
    // The lift is reported where the finger last moved to, not where it went down at (1, 1).
    EXPECT_EQ(events[0].position, Vec2(4.f, 4.f));
    EXPECT_EQ(events[1].phase, PointerPhase::Up);
    EXPECT_EQ(tracker.ActivePointers(), 0);
    EXPECT_FALSE(primaryDown);
}

} // namespace
} // namespace Engine
