// A small engine with the tween module and a few helpers shared by the tween suites.
#pragma once

#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"

#include <gtest/gtest.h>

namespace TweenTests {

// A plain value to animate through the generic float form.
struct Value {
    float v = 0.f;
};

class TweenFixture : public ::testing::Test {
protected:
    // Quarter-second frames keep the times exact in binary floating point.
    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) {
            engine.Tick(dt);
        }
    }
    Engine::Tween Float(Value& value, float to, float duration) {
        return tweens.TweenFloat(
            Engine::TweenTarget(&value), [&value] { return value.v; }, [&value](float x) { value.v = x; }, to,
            duration);
    }
    Engine::Tween Linear(Value& value, float to, float duration) {
        return Float(value, to, duration).SetEase(Engine::Ease::Linear);
    }

    Engine::Engine engine;
    Engine::TweenEngine tweens{engine};
};

} // namespace TweenTests
