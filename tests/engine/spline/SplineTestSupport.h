// An engine with a path object, shared by the spline suites.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/spline/SplinePath.h"

#include <gtest/gtest.h>

#include <vector>

namespace SplineTests {

class SplineFixture : public ::testing::Test {
protected:
    // Adds a new object on each call. The reference points into the fixture's engine, so it must
    // not outlive the test. Rebuild comes last, after type and points are set, so callers can
    // query at once.
    Engine::SplinePath& MakePath(const std::vector<Engine::Vec3>& points,
                                 Engine::SplineType type = Engine::SplineType::CatmullRom) {
        Engine::SceneObject& o = engine.CreateObject("Path");
        auto& path = o.AddComponent<Engine::SplinePath>();
        path.type = type;
        path.SetPoints(points);
        path.Rebuild();
        return path;
    }

    Engine::Engine engine;
};

// The tolerance applies to each axis separately, not to the distance between the points.
inline void ExpectNear(const Engine::Vec3& a, const Engine::Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace SplineTests
