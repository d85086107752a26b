// Frame time as the game reads it. Written by the engine at the start of each frame and fixed step.
#pragma once

#include <cstdint>

namespace Engine {

struct Time {
    // Scaled seconds of this frame; inside a fixed step it reads the fixed step.
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    // Seconds of scaled time between physics steps.
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.f;
    // The longest frame the fixed-step loop catches up on; longer frames are cut to this.
    float maximumDeltaTime = 1.f / 3.f;
    // Scaled seconds since start (the game time) and unscaled seconds since start.
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    // Frames per second the platform should aim for; -1 is the platform's default.
    int targetFrameRate = -1;
};

} // namespace Engine
