/*
 * Tests the small helpers for lists, vectors, strings, colours and rotations, and the easing
 * curves. The helpers are called directly with fixed inputs, without an engine. Random picks use
 * fixed seeds and many draws, so they cover the possible results and still repeat from run to run.
 * The curves are checked first at their end points and then by the relations between the In, Out
 * and InOut forms of a family.
 */
#include "game/utilities/CircularList.h"
#include "game/utilities/EaseFunctionHelper.h"
#include "game/utilities/ListExtentions.h"
#include "game/utilities/StringExtentions.h"
#include "game/utilities/VectorExtentions.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace BrindleGames::Utilities;
using namespace BrindleGames::Utilities::Extentions;

TEST(ListExtentions, OneElementAlwaysComesBackAtIndexZero) {
    Engine::Random random(7);
    const std::vector<int> one{42};
    for (int i = 0; i < 20; ++i) {
        // Starts at a value no pick can return, so a 0 afterwards proves that the call wrote it.
        int index = -1;
        EXPECT_EQ(ListExtentions::GetRandom(one, random, &index), 42);
        EXPECT_EQ(index, 0);
    }
}

TEST(ListExtentions, ExclusionsAreNeverPickedAndIndexIsAmongTheRest) {
    struct Case {
        // Positions in the list, not values: excluding 0, 1 and 3 from 10, 11, 12, 13 leaves 12.
        std::vector<int> excluded;
        std::set<int> allowed;
    };
    // The last case excludes 7 and -1, which are no positions in this list, and so all four values
    // stay allowed.
    const std::vector<int> list{10, 11, 12, 13};
    const Case cases[] = {
        {{0, 1, 3}, {12}}, {{1}, {10, 12, 13}}, {{}, {10, 11, 12, 13}}, {{7, -1}, {10, 11, 12, 13}}};
    Engine::Random random(3);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            int index = -1;
            const int value = ListExtentions::GetRandom(list, c.excluded, random, &index);
            EXPECT_TRUE(c.allowed.count(value)) << value;
            EXPECT_GE(index, 0);
            // The index counts within the remaining elements, not the full list. With position 1
            // excluded three remain, so it lies between 0 and 2 even when 13, at position 3 of the
            // list, is picked.
            EXPECT_LT(index, static_cast<int>(c.allowed.size()));
            seen.insert(value);
        }
        // Equality also demands that each allowed value came up; with 200 draws among at most four
        // values, a missing one points to a pick that cannot reach it.
        EXPECT_EQ(seen, c.allowed);
    }
    // With nothing left to pick, through full exclusion or an empty list, the call throws instead
    // of returning a default.
    EXPECT_THROW(ListExtentions::GetRandom(list, {0, 1, 2, 3}, random), std::out_of_range);
    EXPECT_THROW(ListExtentions::GetRandom(std::vector<int>{}, random), std::out_of_range);
}

TEST(CircularList, NeighboursWrapRound) {
    Collections::CircularList<char> list{'a', 'b', 'c'};
    // GetBack and GetFront take a position and return the element before or after it. Position 0
    // has 'c' behind it and position 2 has 'a' in front; a single element is its own neighbour
    // both ways.
    EXPECT_EQ(list.GetBack(0), 'c');
    EXPECT_EQ(list.GetBack(2), 'b');
    EXPECT_EQ(list.GetFront(2), 'a');
    EXPECT_EQ(list.GetFront(0), 'b');
    Collections::CircularList<char> single{'x'};
    EXPECT_EQ(single.GetBack(0), 'x');
    EXPECT_EQ(single.GetFront(0), 'x');
}

TEST(Extentions, SmallHelpers) {
    // The larger bound comes first in the pair, and both bounds count as inside.
    EXPECT_TRUE(Vector2Extentions::IsInBetween({5.f, 2.f}, 5.f));
    EXPECT_TRUE(Vector2Extentions::IsInBetween({5.f, 2.f}, 2.f));
    EXPECT_FALSE(Vector2Extentions::IsInBetween({5.f, 2.f}, 5.01f));
    // The second component moves to z, and y becomes 0.
    EXPECT_EQ(Vector2Extentions::GetVector3AsXZ({1.f, 2.f}), Engine::Vec3(1.f, 0.f, 2.f));
    EXPECT_EQ(Vector3Extentions::ZeroY({1.f, 2.f, 3.f}), Engine::Vec3(1.f, 0.f, 3.f));
    // Text without a dot comes back whole, and a dot at the end leaves an empty name.
    EXPECT_EQ(StringExtentions::GetLastType("SaveSystem"), "SaveSystem");
    EXPECT_EQ(StringExtentions::GetLastType("BrindleGames.Save.SaveSystem"), "SaveSystem");
    EXPECT_EQ(StringExtentions::GetLastType("Trailing."), "");
    // The factor is the first argument and is clamped to 0..1, so 1.5 gives the end value 4
    // instead of 5.
    EXPECT_DOUBLE_EQ(FloatExtentions::Lerp(1.5f, 2.0, 4.0), 4.0);
    EXPECT_DOUBLE_EQ(FloatExtentions::Lerp(-1.f, 2.0, 4.0), 2.0);
    EXPECT_EQ(ColorExtentions::SetAlpha({0.1f, 0.2f, 0.3f, 1.f}, 0.5f),
              Engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
    const Engine::Quat clamped =
        QuaternionExtentions::ClampRotation(Engine::Quat(1, 0, 0, 0), {-10, -10, -10}, {10, 10, 10});
    // The limits of -10 to 10 on each axis leave this rotation as it was.
    EXPECT_EQ(clamped, Engine::Quat(1, 0, 0, 0));
}

TEST(EaseFunctionHelper, CurvesRunFromStartToEnd) {
    using F = float (*)(float, float, float);
    // The helpers are overloaded; the element type F selects the versions that take start, end and
    // t.
    const F curves[] = {EaseFunctionHelper::Linear,           EaseFunctionHelper::EaseInQuad,
                        EaseFunctionHelper::EaseOutQuad,      EaseFunctionHelper::EaseInOutQuad,
                        EaseFunctionHelper::EaseInCubic,      EaseFunctionHelper::EaseOutCubic,
                        EaseFunctionHelper::EaseInOutCubic,   EaseFunctionHelper::EaseInQuart,
                        EaseFunctionHelper::EaseOutQuart,     EaseFunctionHelper::EaseInOutQuart,
                        EaseFunctionHelper::EaseInQuint,      EaseFunctionHelper::EaseOutQuint,
                        EaseFunctionHelper::EaseInOutQuint,   EaseFunctionHelper::EaseInSine,
                        EaseFunctionHelper::EaseOutSine,      EaseFunctionHelper::EaseInOutSine,
                        EaseFunctionHelper::EaseInExpo,       EaseFunctionHelper::EaseOutExpo,
                        EaseFunctionHelper::EaseInOutExpo,    EaseFunctionHelper::EaseInCirc,
                        EaseFunctionHelper::EaseOutCirc,      EaseFunctionHelper::EaseInOutCirc,
                        EaseFunctionHelper::EaseInBounce,     EaseFunctionHelper::EaseOutBounce,
                        EaseFunctionHelper::EaseInOutBounce,  EaseFunctionHelper::EaseInBack,
                        EaseFunctionHelper::EaseOutBack,      EaseFunctionHelper::EaseInOutBack,
                        EaseFunctionHelper::EaseInElastic,    EaseFunctionHelper::EaseOutElastic,
                        EaseFunctionHelper::EaseInOutElastic, EaseFunctionHelper::Spring};
    int i = 0;
    for (F f : curves) {
        EXPECT_NEAR(f(2.f, 6.f, 0.f), 2.f, 1e-3f) << "curve " << i;
        EXPECT_NEAR(f(2.f, 6.f, 1.f), 6.f, 1e-3f) << "curve " << i;
        ++i;
    }
    EXPECT_NEAR(EaseFunctionHelper::EaseInOutSine(0.5f), 0.5f, 1e-5f);
    // At 0.5 the unit curve gives 1 - 0.5 * 0.5 = 0.75, and 2 + 4 * 0.75 = 5.
    EXPECT_NEAR(EaseFunctionHelper::EaseOutQuad(2.f, 6.f, 0.5f), 5.f, 1e-4f) << "scaled onto start..end";
    // Angles in degrees go the short way round. From 350 to 10 that is +20, so half-way is 360,
    // not wrapped to 0; from 10 to 350 it is -20, so half-way is 0.
    EXPECT_NEAR(EaseFunctionHelper::Slerp(350.f, 10.f, 0.5f), 360.f, 1e-4f);
    EXPECT_NEAR(EaseFunctionHelper::Slerp(10.f, 350.f, 0.5f), 0.f, 1e-4f);
    // A punch returns to zero at both ends, whatever its amplitude of 2 does in between.
    EXPECT_FLOAT_EQ(EaseFunctionHelper::Punch(2.f, 0.f), 0.f);
    EXPECT_FLOAT_EQ(EaseFunctionHelper::Punch(2.f, 1.f), 0.f);
}

// The shapes between the end points, which tell In from Out: In starts slowly and stays under the
// straight line, Out is In turned about the middle, and InOut (where it is built from In) runs In
// over the first half and Out over the second.
TEST(EaseFunctionHelper, InStartsSlowOutIsInMirroredAndInOutJoinsThem) {
    using F = float (*)(float);
    struct Family {
        const char* name;
        // These point to the one-argument overloads, which map 0..1 without a start or end value.
        F in, out, inOut;
        bool inOutFromIn; // Back and Elastic stretch their InOut with their own constants
    };
    namespace E = EaseFunctionHelper;
    const Family families[] = {
        {"Quad", E::EaseInQuad, E::EaseOutQuad, E::EaseInOutQuad, true},
        {"Cubic", E::EaseInCubic, E::EaseOutCubic, E::EaseInOutCubic, true},
        {"Quart", E::EaseInQuart, E::EaseOutQuart, E::EaseInOutQuart, true},
        {"Quint", E::EaseInQuint, E::EaseOutQuint, E::EaseInOutQuint, true},
        {"Sine", E::EaseInSine, E::EaseOutSine, E::EaseInOutSine, true},
        {"Expo", E::EaseInExpo, E::EaseOutExpo, E::EaseInOutExpo, true},
        {"Circ", E::EaseInCirc, E::EaseOutCirc, E::EaseInOutCirc, true},
        {"Bounce", E::EaseInBounce, E::EaseOutBounce, E::EaseInOutBounce, true},
        {"Back", E::EaseInBack, E::EaseOutBack, E::EaseInOutBack, false},
        {"Elastic", E::EaseInElastic, E::EaseOutElastic, E::EaseInOutElastic, false},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        EXPECT_LT(f.in(0.25f), 0.25f);
        EXPECT_GT(f.out(0.25f), 0.25f);
        for (float t : {0.1f, 0.25f, 0.6f, 0.9f}) {
            // For Quad at 0.25, Out is 0.4375 and In at 0.75 is 0.5625, which add up to 1.
            EXPECT_NEAR(f.out(t), 1.f - f.in(1.f - t), 1e-3f) << "t " << t;
        }
        EXPECT_LT(f.inOut(0.25f), 0.25f);
        EXPECT_GT(f.inOut(0.75f), 0.75f);
        if (f.inOutFromIn) {
            // Each half is the In or Out curve at half size. For Quad, In at 0.5 is 0.25, so InOut
            // gives 0.125 at a quarter and 0.875 at three quarters.
            EXPECT_NEAR(f.inOut(0.25f), f.in(0.5f) / 2.f, 1e-3f);
            EXPECT_NEAR(f.inOut(0.75f), 1.f - f.in(0.5f) / 2.f, 1e-3f);
        }
    }
}

} // namespace
