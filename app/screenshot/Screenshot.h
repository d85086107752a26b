// bagdash-screenshot as a library: boots the game headless like the runner, draws one frame with
// EGL surfaceless rendering after a number of frames (optionally playing an input script) and
// writes it as a PNG. A scene is drawn through its own cameras; a template is drawn alone in front
// of a camera that frames it, a piece of interface or a sprite on a canvas of its own.
#pragma once

#include "engine/render/ImageFile.h"
#include "engine/render/RenderQueue.h"

#include <string>

namespace Runner {
class Session;
}

namespace Screenshot {

struct Options {
    std::string contentDir;
    std::string scene;       // empty: the first of the build list
    std::string templateKey; // set: draw this template alone
    std::string sprite;      // set: draw this sprite alone (a key under content/sprites)
    long long frames = 30;
    std::string inputScript;
    int width = 540;
    int height = 960;
    uint64_t seed = 1;
    // Set: start on the catalogue entry with this id instead of the saved progress.
    std::string level;
    // Draw the whole track straight from above, start on the left, level end on the right.
    bool fromAbove = false;
    std::string out;
};

// Bounds of a picture: its sides in pixels, and the frames run before it (an hour at 60 frames a second).
inline constexpr int MaxPictureSide = 8192;
inline constexpr long long MaxFrames = 60LL * 60 * 60;

struct Result {
    enum Code { Ok = 0, Failed = 1, NoGpu = 77 } code = Ok;
    std::string message;
    Engine::Image8 image;
    Engine::RenderStats stats;
    std::string renderer;
};

// Installs the game as the runner does, plus the renderer's types.
bool InstallForPictures(Runner::Session& session, std::string& error);

// Refuses options that cannot make a picture (a side of 0, an endless run) before any device is
// opened, so that a mistake is exit 1 and never mistaken for "no GPU here".
bool CheckOptions(const Options& options, std::string& error);

Result Take(const Options& options);

} // namespace Screenshot
