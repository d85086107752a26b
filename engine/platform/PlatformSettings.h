// The application settings as a platform applies them. The game's settings system writes them at
// start-up; each platform reads what it has and says here what it does without:
//
//   frame rate (Time::targetFrameRate)  desktop: the swap interval (with vsync; without it the
//                                        window runs free); web: animation frames are skipped to
//                                        keep to the rate; headless: its fixed frame time.
//   quality (qualityName)               the level of that name in the content's render/Quality
//                                        asset (ChooseQualityLevel): its pixel-ratio cap and
//                                        multisampling. web: the canvas's drawing buffer and the
//                                        context's antialiasing, chosen once when the renderer
//                                        starts (a browser fixes antialiasing with the context);
//                                        desktop: a frame target of the capped size and samples,
//                                        scaled onto the window, following every change; headless:
//                                        draws nothing, screenshots choose their own size.
//   screen never sleeps                 web: a screen wake lock while the page is shown; desktop:
//                                        GLFW has no such switch (the system's power settings
//                                        rule); headless: nothing to keep awake.
//   touches as mouse                    web: off stops the browser's mouse events made from
//                                        touches; desktop and headless have no touches.
#pragma once

#include "engine/core/Engine.h"

#include <string>

namespace Engine {

class PlatformSettings final : public EngineModule {
public:
    explicit PlatformSettings(Engine&) {}
    static PlatformSettings& Of(Engine& engine) { return engine.GetOrAddModule<PlatformSettings>(); }

    // The quality level selected by name; empty: none was selected, the platform's default.
    std::string qualityName;
    bool screenNeverSleeps = false;
    bool touchesAsMouse = true;
    // Bumped on every change, so that a platform applies each change once.
    int revision = 0;
};

} // namespace Engine
