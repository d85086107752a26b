// What the engine needs from the machine it runs on: a frame clock, the surface, pointer input and
// the application's pause, resume and quit. Desktop, web and headless platforms implement it.
#pragma once

#include "engine/core/Engine.h"

#include <string>

namespace Engine {

class Platform {
public:
    virtual ~Platform() = default;
    virtual std::string Name() const = 0;
    // Fills the engine's screen and this frame's input, and returns the frame time in seconds.
    // Returns false when the application should stop.
    virtual bool BeginFrame(Engine& engine, float& dt) = 0;
    // Presents what was drawn.
    virtual void EndFrame(Engine& engine) { (void)engine; }
};

// Runs one frame of the engine on a platform; false once the platform or the game asked to stop.
bool RunFrame(Platform& platform, Engine& engine);

} // namespace Engine
