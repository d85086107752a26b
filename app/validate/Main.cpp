// bagdash-validate [content-dir]: reads every scene, template and asset of the content folder with
// every registered type and prints each problem as "file: /json/path: message". Exits 1 on any.
#include "app/validate/RegisterAll.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/VisibleContentCheck.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <string>

#ifndef BAGDASH_CONTENT_DIR
#define BAGDASH_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    const bool help = argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help");
    if (help || argc > 2) {
        // Asked for, the usage is the answer (standard output, success); given wrong arguments, it
        // is the complaint.
        std::fprintf(help ? stdout : stderr, "usage: bagdash-validate [content-dir]   (default: %s)\n",
                     BAGDASH_CONTENT_DIR);
        return help ? 0 : 2;
    }
    std::string root = argc == 2 ? argv[1] : BAGDASH_CONTENT_DIR;
    // Our report is the output; log lines from the readers would only repeat it.
    Engine::Logger::Get().SetConsoleEnabled(false);

    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    try {
        Engine::RegisterAll(components, assets);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "registration failed: %s\n", e.what());
        return 2;
    }
    Engine::ContentLibrary library(root, components, assets);
    Engine::ContentErrors errors;
    bool ok = library.LoadAll(errors);
    ok = Engine::CheckAcrossFiles(library, errors) && ok;
    ok = Engine::CheckVisibleContent(root, errors) && ok;
    for (const auto& e : errors.Items()) {
        std::printf("%s\n", e.ToString().c_str());
    }
    if (!ok) {
        std::fprintf(stderr, "%d problem(s) in %s\n", errors.Count(), root.c_str());
        return 1;
    }
    std::fprintf(stderr, "%s: no problems (%d component and %d asset types known)\n", root.c_str(),
                 components.Count(), assets.Count());
    return 0;
}
