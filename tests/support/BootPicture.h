// A picture of the game from its boot scene after a number of frames, optionally driven by an input
// script, as the HUD checks take them at phone size.
#pragma once

#include "app/screenshot/Screenshot.h"
#include "tests/engine/render/GpuLeaks.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace BootPicture {

// Input scripts of the moments the HUD checks look at.
inline constexpr const char* HoldFromTwoSeconds =
    R"({"units": "fraction", "events": [{"time": 2.0, "press": [0.5, 0.3]}]})";
// Starts the level, lets go, then taps the settings button (top left; y is up) during play.
inline constexpr const char* SettingsDuringPlay = R"({"units": "fraction", "events": [
    {"time": 2.0, "press": [0.5, 0.3]}, {"time": 2.6, "release": true},
    {"time": 3.0, "press": [0.111, 0.932]}, {"time": 3.1, "release": true}]})";

// The script goes into a folder of this process's own (other build trees run the same tests at the
// same time) and is removed once the picture is taken.
inline Screenshot::Result Take(const std::string& name, long long frames, const char* script, int width,
                               int height) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("bagdash-boot-picture-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(folder);
    Screenshot::Options o;
    o.contentDir = BAGDASH_CONTENT_DIR;
    o.scene = "Boot";
    o.frames = frames;
    o.width = width;
    o.height = height;
    if (script && *script) {
        const auto file = folder / "input.json";
        std::ofstream(file) << script;
        o.inputScript = file.string();
    }
    Screenshot::Result r;
    {
        IgnoreDriverLeaks ignore;
        r = Screenshot::Take(o);
    }
    std::filesystem::remove_all(folder);
    return r;
}

} // namespace BootPicture
