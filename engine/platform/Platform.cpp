/*
 * Runs BeginFrame, Tick and EndFrame in that order; a quit before Tick skips the last two.
 */
#include "engine/platform/Platform.h"

namespace Engine {

bool RunFrame(Platform& platform, Engine& engine) {
    float dt = 0.f;
    if (!platform.BeginFrame(engine, dt) || engine.QuitRequested()) {
        return false;
    }
    engine.Tick(dt);
    platform.EndFrame(engine);
    return !engine.QuitRequested();
}

} // namespace Engine
