// One fuzz input read as every kind of content file, with all of the game's types registered: a
// template, a data asset (a level when it says "LevelData"), a scene and the scene build list.
// Besides not crashing, hanging or leaking, a reader that refuses a file must say why.
#include "engine/content/ContentLibrary.h"
#include "game/GameContent.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
const std::string& EmptyRoot() {
    static const std::string root = [] {
        auto folder =
            std::filesystem::temp_directory_path() / ("bagdash-fuzz-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "scenes");
        return folder.string();
    }();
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Registries registries;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ContentErrors parseErrors;
    Json json;
    if (!ParseJsonText(text, "fuzz.json", parseErrors, json)) {
        Check(false, parseErrors, text);
        return 0;
    }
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
