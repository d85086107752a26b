/*
 * Checks the easing curves, which turn a time from 0 to 1 into a progress value, and the
 * conversion between curves and their names. Loops over EaseCount apply the common rules to each
 * curve, a table pins exact values, and a family test checks how the In, Out and InOut forms
 * relate. The loops cast 0 to EaseCount - 1 to Ease, so the enumerators must stay contiguous from
 * zero.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Engine::Ease;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < Engine::EaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        // Names the curve in a failure message, since the loop index alone would say little.
        SCOPED_TRACE(std::string(Engine::EaseName(ease)));
        EXPECT_NEAR(Engine::EvaluateEase(ease, 0.f), 0.f, 1e-5f);
        EXPECT_NEAR(Engine::EvaluateEase(ease, 1.f), 1.f, 1e-5f);
        // Outside [0, 1] the time is clamped, so a late frame never overshoots the end.
        EXPECT_NEAR(Engine::EvaluateEase(ease, 1.5f), 1.f, 1e-5f);
        EXPECT_NEAR(Engine::EvaluateEase(ease, -0.5f), 0.f, 1e-5f);
    }
}

TEST(Ease, MidpointsMatchThePennerCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Some values follow from others: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutBounce at
    // 0.25 is half of InBounce at 0.5, 0.234375 / 2 = 0.1171875. Back and Elastic leave the range
    // 0 to 1 on purpose, so only the time may be clamped, not the result.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},           {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},           {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},          {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},          {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InSine, 0.5f, 0.29289322f},      {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::OutBounce, 0.5f, 0.765625f},     {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},      {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutElastic, 0.5f, 1.015625f},    {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::InOutQuint, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::EaseName(c.ease)));
        EXPECT_NEAR(Engine::EvaluateEase(c.ease, c.t), c.expected, 1e-4f);
    }
}

// Every family, not only the sampled points above: In stays under the straight line, Out is In
// turned about the middle, and InOut (where it is built from In) joins the two halves.
TEST(Ease, InStartsSlowOutIsInMirroredAndInOutJoinsThem) {
    struct Family {
        const char* name;
        Ease in, out, inOut;
        bool inOutFromIn; // Back and Elastic stretch their InOut with their own constants
    };
    const Family families[] = {
        {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
        {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
        {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
        {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
        {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
        {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
        {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
        {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
        {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
        {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    };
    auto at = [](Ease e, float t) { return Engine::EvaluateEase(e, t); };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        EXPECT_LT(at(f.in, 0.25f), 0.25f);
        EXPECT_GT(at(f.out, 0.25f), 0.25f);
        for (float t : {0.1f, 0.25f, 0.6f, 0.9f}) {
            // Turning a curve about its middle reverses both time and value. For Quad at 0.25, Out
            // gives 1 - 0.75 * 0.75 = 0.4375, and 1 minus In at 0.75 gives the same.
            EXPECT_NEAR(at(f.out, t), 1.f - at(f.in, 1.f - t), 1e-3f) << "t " << t;
        }
        EXPECT_LT(at(f.inOut, 0.25f), 0.25f);
        EXPECT_GT(at(f.inOut, 0.75f), 0.75f);
        if (f.inOutFromIn) {
            // The first half of InOut is In at double speed and half height, and the second half
            // is its mirror image. For Quad that gives 0.5 * 0.5 / 2 = 0.125 at a quarter and
            // 0.875 at three quarters.
            EXPECT_NEAR(at(f.inOut, 0.25f), at(f.in, 0.5f) / 2.f, 1e-3f);
            EXPECT_NEAR(at(f.inOut, 0.75f), 1.f - at(f.in, 0.5f) / 2.f, 1e-3f);
        }
    }
}

TEST(Ease, NamesRoundTripAndIgnoreCase) {
    for (int i = 0; i < Engine::EaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        // Linear is only a starting value. The ASSERT is needed because for Linear itself the
        // comparison would pass even if parsing had failed.
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(Engine::ParseEase(Engine::EaseName(ease), parsed));
        EXPECT_EQ(parsed, ease);
    }
    Ease parsed = Ease::Linear;
    EXPECT_TRUE(Engine::ParseEase("outback", parsed));
    EXPECT_EQ(parsed, Ease::OutBack);
    // "OutBackwards" begins with a valid name, so matching a prefix is not enough. The earlier
    // OutBack result lets the last check show that neither failure wrote to the output.
    EXPECT_FALSE(Engine::ParseEase("OutBackwards", parsed));
    EXPECT_FALSE(Engine::ParseEase("", parsed));
    EXPECT_EQ(parsed, Ease::OutBack); // untouched on failure
}

TEST(Ease, DefaultIsOutQuad) {
    // Callers that name no curve depend on this value, so changing it would alter how their motion
    // looks.
    EXPECT_EQ(Engine::DefaultEase, Ease::OutQuad);
}

} // namespace
