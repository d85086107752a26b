/*
 * Pins the sign and order conventions of the rotation helpers. Results are compared as turned axes
 * within a tolerance, since a quaternion and its negation describe the same rotation.
 */
#include "CoreTestSupport.h"
#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace Engine;

using EngineTests::ExpectNear;

TEST(Math, EulerRotationsTurnTheAxesAsTheGameExpects) {
    struct Case {
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
    };
    // The combined cases tell the orders apart. For {90, 90, 0}, pitch takes Forward to Down and
    // yaw leaves it there; yaw first would end at Right.
    const Case cases[] = {
        {{0, -180, 0}, Axis::Forward, Axis::Back},
        {{0, 90, 0}, Axis::Forward, Axis::Right},
        {{0, -90, 0}, Axis::Forward, Axis::Left},
        {{90, 0, 0}, Axis::Forward, Axis::Down},
        {{0, 0, 90}, Axis::Right, Axis::Up},
        // Roll applies first, then pitch, then yaw.
        {{90, 90, 0}, Axis::Forward, Axis::Down},
        {{0, 90, 90}, Axis::Right, Axis::Up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(EulerToQuat(c.euler) * c.input, c.expected);
    }
}

TEST(Math, EulerRoundTripsThroughQuaternions) {
    const Vec3 angles[] = {{0, 0, 0}, {10, 20, 30}, {350, 200, 5}, {45, 0, 270}, {89, 10, 0}};
    for (const Vec3& a : angles) {
        Vec3 back = QuatToEuler(EulerToQuat(a));
        // Compare as rotations: several angle triples describe the same one.
        ExpectNear(EulerToQuat(back) * Axis::Forward, EulerToQuat(a) * Axis::Forward);
        // Forward alone would miss an error in roll, which turns about that axis.
        ExpectNear(EulerToQuat(back) * Axis::Up, EulerToQuat(a) * Axis::Up);
        EXPECT_GE(back.y, 0.f);
        EXPECT_LT(back.y, 360.f);
    }
    // Away from the ambiguous poses the angles themselves must come back, though with a looser
    // tolerance.
    ExpectNear(QuatToEuler(EulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-2f);
}

TEST(Math, LookRotationAndSignedAngle) {
    ExpectNear(LookRotation(Axis::Right) * Axis::Forward, Axis::Right);
    ExpectNear(LookRotation(Axis::Forward) * Axis::Right, Axis::Right);
    ExpectNear(LookRotation(Axis::Up) * Axis::Forward, Axis::Up); // degenerate up still gives a rotation
    EXPECT_NEAR(SignedAngle(Axis::Forward, Axis::Right, Axis::Up), 90.f, 1e-3f);
    EXPECT_NEAR(SignedAngle(Axis::Forward, Axis::Left, Axis::Up), -90.f, 1e-3f);
    // The difference goes the short way across 360: from 350 to 10 is 20, not -340.
    EXPECT_NEAR(DeltaAngle(350.f, 10.f), 20.f, 1e-4f);
    EXPECT_NEAR(DeltaAngle(10.f, 350.f), -20.f, 1e-4f);
}
