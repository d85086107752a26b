// bagdash-fontbake: bakes the game's font for the characters it can show into one small file, so
// that the web build ships that instead of the whole font.
//   bagdash-fontbake CONTENT_DIR OUT_FILE
#include "engine/render/FontAtlas.h"
#include "engine/render/FontCoverage.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// As the renderer bakes the font file at start-up.
constexpr float PixelHeight = 48.f;
// The width is fixed and the height only has an upper limit, so a larger character set makes a
// taller atlas, and one that needs more than 4096 rows has to fail the bake.
constexpr int AtlasWidth = 512;
constexpr int MaxAtlasHeight = 4096;

} // namespace

// Exit code 2 means the command line was wrong, 1 that reading, baking or writing failed, and 0
// that the file was written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bagdash-fontbake CONTENT_DIR OUT_FILE\n");
        return 2;
    }
    const std::string content = argv[1];
    const std::string out = argv[2];
    const std::string fontPath = content + "/fonts/DejaVuSans.ttf";
    std::ifstream in(fontPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "bagdash-fontbake: cannot open %s\n", fontPath.c_str());
        return 1;
    }
    // Stream buffer iterators copy the bytes as they are; formatted reading would skip those that
    // look like white space.
    const std::vector<uint8_t> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> problems;
    // Printable ASCII is baked whatever the content holds; the content's own characters are
    // appended, so one may be listed twice.
    std::vector<uint32_t> characters = Engine::PrintableAscii();
    const std::vector<uint32_t> fromContent = Engine::ContentCharacters(content, problems);
    characters.insert(characters.end(), fromContent.begin(), fromContent.end());
    for (const std::string& p : problems) {
        std::fprintf(stderr, "bagdash-fontbake: %s\n", p.c_str());
    }
    // Checked after the loop, so that one run prints the whole list of problems. Baking on would
    // risk a font that lacks characters.
    if (!problems.empty()) {
        return 1;
    }
    Engine::FontAtlas atlas;
    std::string error;
    if (!atlas.BakeCharacters(ttf, PixelHeight, characters, AtlasWidth, MaxAtlasHeight, error)) {
        std::fprintf(stderr, "bagdash-fontbake: %s: %s\n", fontPath.c_str(), error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = atlas.Serialize();
    // Opened only once the bake has succeeded, because truncating earlier would destroy the
    // previous file on a failure.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers all three steps.
    if (!file.flush()) {
        std::fprintf(stderr, "bagdash-fontbake: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("bagdash-fontbake: %zu characters, %d x %d atlas, %zu bytes in %s\n",
                atlas.Characters().size(), atlas.AtlasWidth(), atlas.AtlasHeight(), bytes.size(),
                out.c_str());
    return 0;
}
