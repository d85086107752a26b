// bagdash-screenshot: a picture of a scene or a template without a display.
//   bagdash-screenshot --frames 240 --out game.png
//   bagdash-screenshot --template look/ExampleFigure --out figure.png
//   bagdash-screenshot --sprite ui/CoinIcon --out coin.png
//   bagdash-screenshot --level Level3 --from-above --width 1600 --height 240 --out level3.png
#include "app/screenshot/Screenshot.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#ifndef BAGDASH_CONTENT_DIR
#define BAGDASH_CONTENT_DIR "content"
#endif

#if defined(__SANITIZE_ADDRESS__)
// Mesa keeps a few allocations until the process ends; LeakSanitizer is for ours. Only the
// driver's libraries are named (they are pinned so that their names survive to the report).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:/dri/\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libglapi\n"
           "leak:libLLVM\n";
}
#endif

int main(int argc, char** argv) {
    CLI::App app{"bagdash-screenshot: renders a scene or a template offscreen (EGL) to a PNG"};
    Screenshot::Options options;
    options.contentDir = BAGDASH_CONTENT_DIR;
    app.add_option("--content", options.contentDir, "Content folder")->capture_default_str();
    auto* scene =
        app.add_option("--scene", options.scene, "Scene to boot (default: the first of the build list)");
    app.add_option("--template", options.templateKey, "Draw this template alone, framed by its own camera")
        ->excludes(scene);
    app.add_option("--sprite", options.sprite, "Draw this sprite alone, e.g. ui/CoinIcon")
        ->excludes(scene)
        ->excludes("--template");
    app.add_option("--frames", options.frames, "Frames to run before the picture")->capture_default_str();
    app.add_option("--input", options.inputScript, "Input script (JSON) played meanwhile");
    app.add_option("--width", options.width, "Picture width in pixels")->capture_default_str();
    app.add_option("--height", options.height, "Picture height in pixels")->capture_default_str();
    app.add_option("--seed", options.seed, "Seed of the random numbers")->capture_default_str();
    app.add_option("--level", options.level, "Start on the catalogue entry with this id, e.g. Level3")
        ->excludes(scene);
    app.add_flag("--from-above", options.fromAbove, "Draw the whole track of the level from above");
    app.add_option("--out", options.out, "PNG file to write")->required();
    // A mistake on the command line is exit 1 (CLI11 would use 104 to 109), never 77 ("no GPU").
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "bagdash-screenshot: %s (see --help)\n", e.what());
        return 1;
    }

    Screenshot::Result r = Screenshot::Take(options);
    if (r.code != Screenshot::Result::Ok) {
        std::fprintf(stderr, "bagdash-screenshot: %s\n", r.message.c_str());
        return r.code;
    }
    if (!r.message.empty()) {
        std::fprintf(stderr, "bagdash-screenshot: %s\n", r.message.c_str());
    }
    std::printf("%s: %dx%d on %s, %d draw calls, %lld triangles, %d culled\n", options.out.c_str(),
                r.image.width, r.image.height, r.renderer.c_str(), r.stats.drawCalls, r.stats.triangles,
                r.stats.culled);
    return 0;
}
