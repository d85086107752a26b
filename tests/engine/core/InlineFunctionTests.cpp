// The heap-free callable: it must call what it holds, carry it across moves and end it once.
#include "engine/core/InlineFunction.h"

#include <gtest/gtest.h>

namespace {

using Engine::InlineFunction;

// Counts the live copies of a capture, so that a lost or doubled destruction shows.
struct Tracked {
    int* live;
    int value;
    Tracked(int* live, int value) : live(live), value(value) { ++*live; }
    Tracked(Tracked&& other) noexcept : live(other.live), value(other.value) { ++*live; }
    ~Tracked() { --*live; }
};

TEST(InlineFunction, CallsCarriesAcrossMovesAndEndsItsCaptureOnce) {
    int live = 0;
    int hits = 0;
    {
        InlineFunction<int(int)> f = [t = Tracked(&live, 10), &hits](int change) {
            ++hits;
            return t.value + change;
        };
        EXPECT_EQ(live, 1);
        ASSERT_TRUE(f);
        EXPECT_EQ(f(-1), 9);

        InlineFunction<int(int)> moved = std::move(f);
        EXPECT_FALSE(f);
        EXPECT_EQ(live, 1) << "a move hands the capture over";
        EXPECT_EQ(moved(5), 15);

        InlineFunction<int(int)> other = [t = Tracked(&live, 1)](int change) { return t.value * change; };
        EXPECT_EQ(live, 2);
        other = std::move(moved);
        EXPECT_EQ(live, 1) << "the capture replaced is ended";
        EXPECT_EQ(other(0), 10);
        other = nullptr;
        EXPECT_EQ(live, 0);
        EXPECT_FALSE(other);

        InlineFunction<int(int)> kept = [t = Tracked(&live, 2)](int change) { return t.value + change; };
        EXPECT_EQ(live, 1);
    }
    EXPECT_EQ(live, 0) << "going out of scope ends what is left";
    EXPECT_EQ(hits, 3);
}

} // namespace
