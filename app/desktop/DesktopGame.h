// The game in a desktop window: `bagdash play` calls RunDesktopGame. Without a display (no
// DISPLAY or WAYLAND_DISPLAY, or the window cannot open) it says so and returns 2, pointing to the
// screenshot tool and the headless runner.
#pragma once

#include <string>

namespace Desktop {

// Runs until the window closes; 0 on a normal quit, 1 when the game cannot boot, 2 without a display.
int RunDesktopGame(const std::string& contentDir);

} // namespace Desktop
