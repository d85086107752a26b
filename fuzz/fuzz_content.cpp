// One fuzz input read as every kind of content file, with all of the game's types registered: a
// template, a data asset (a level when it says "LevelData"), a scene and the scene build list.
// Besides not crashing, hanging or leaking, a reader that refuses a file must say why.
#include "engine/content/ContentLibrary.h"
#include "game/GameContent.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Engine;

void Require(bool condition, const char* broken) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_content: %s\n", broken);
        std::abort();
    }
}

struct Registries {
    ComponentRegistry components;
    AssetRegistry assets;
    Registries() { BrindleGames::RegisterGameContent(components, assets); }
};

// An empty content folder: keys named by the input resolve to nothing, quickly and without
// reading the real content again for every input.
// Removed as the process ends, since a parallel run starts hundreds of processes.
struct EmptyFolder {
    std::filesystem::path path;
    EmptyFolder()
        : path(std::filesystem::temp_directory_path() /
               ("bagdash-fuzz-content-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path / "scenes");
    }
    ~EmptyFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::string& EmptyRoot() {
    static const EmptyFolder folder;
    static const std::string root = folder.path.string();
    return root;
}

// The JSON library names its own messages "[json.exception.<kind>]"; a report may quote the file
// (a key, a value), so the name counts as leaked only when the file itself does not hold it.
constexpr std::string_view LibraryMessageMark = "json.exception";

void Check(bool loaded, const ContentErrors& errors, const std::string& text) {
    // Refused without a word is the one outcome never allowed (a level left out of a catalogue is
    // reported while the catalogue loads, so the other way round is fine).
    Require(loaded || !errors.Empty(), "a file was refused without a report");
    const bool fileNamesTheLibrary = text.find(LibraryMessageMark) != std::string::npos;
    for (const auto& e : errors.Items()) {
        Require(!e.message.empty(), "a report says nothing");
        Require(fileNamesTheLibrary || e.message.find(LibraryMessageMark) == std::string::npos,
                "a JSON library message leaked through");
    }
}

// How many inputs the text reader saw and how many of them went on, as JSON, to the loaders. When
// BAGDASH_FUZZ_TALLY names a file, each process adds one line "<inputs> <loaded>" to it as it ends,
// so that a parallel run can count what each reader received.
struct Tally {
    std::size_t inputs = 0;
    std::size_t parsed = 0;
    ~Tally() {
        if (const char* file = std::getenv("BAGDASH_FUZZ_TALLY"); file != nullptr && *file != '\0') {
            if (std::FILE* out = std::fopen(file, "a")) {
                std::fprintf(out, "%zu %zu\n", inputs, parsed);
                std::fclose(out);
            }
        }
    }
};
Tally tally;

} // namespace

#ifdef BAGDASH_LIBFUZZER
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// libFuzzer's byte mutations break the JSON of most inputs, and a broken file never reaches the
// loaders. Nine mutants in ten are therefore retried until they parse (a few tries at most); the
// tenth stays as it comes out, for the text reader.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    std::minstd_rand rng(seed);
    if (rng() % 10 == 0) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const std::string original(reinterpret_cast<const char*>(data), size);
    std::size_t mutated = size;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::memcpy(data, original.data(), original.size());
        mutated = LLVMFuzzerMutate(data, original.size(), maxSize);
        if (Json::accept(data, data + mutated)) {
            break;
        }
    }
    return mutated;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Registries registries;
    ++tally.inputs;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ContentErrors parseErrors;
    Json json;
    if (!ParseJsonText(text, "fuzz.json", parseErrors, json)) {
        Check(false, parseErrors, text);
        return 0;
    }
    ++tally.parsed;
    ContentLibrary library(EmptyRoot(), registries.components, registries.assets);
    {
        ContentErrors errors;
        Check(library.LoadTemplateFromJson("fuzz/Template", json, errors) != nullptr, errors, text);
    }
    {
        ContentErrors errors;
        Check(library.LoadAssetFromJson("levels/Fuzz", json, errors) != nullptr, errors, text);
    }
    {
        ContentErrors errors;
        Check(library.LoadSceneRecipeFromJson("scenes/Fuzz.json", json, errors) != nullptr, errors, text);
    }
    {
        std::ofstream(std::filesystem::path(EmptyRoot()) / ContentLibrary::BuildListFile, std::ios::binary)
            << text;
        std::vector<SceneInfo> build;
        ContentErrors errors;
        Check(library.LoadBuildList(build, errors), errors, text);
    }
    return 0;
}
