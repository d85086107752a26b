// Runs the fuzz entry point without libFuzzer, over the files and folders named on the command line
// and a built-in set of hostile inputs, so that every test run checks the readers survive them.
#include "engine/storage/AtomicFile.h"
#include "engine/storage/TableSerializer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

std::vector<std::string> BuiltInInputs() {
    using namespace Engine;
    const Value save = Record{{"Brindle.Level.CurrentLevelNumber", 3},
                              {"Brindle.Skins", List{"red", "blue"}},
                              {"Whole", 2.0},
                              {"Nested", Record{{"empty", List{}}, {"none", nullptr}, {"on", true}}}};
    return {
        "",
        "{",
        "{}",
        "\xef\xbb\xbf{}",
        "{\"a\":1e999}",
        "{\"a\":99999999999999999999}",
        "{\"a\":1,\"a\":2}",
        "{\"a\":\"\xff\"}",
        std::string("{\"a\":\"\\u0000\"}\0", 15),
        Repeat("[", 100000),
        Repeat("{\"a\":", 50000),
        std::string("\x81\xa1\x61", 3) + Repeat("\x91", 100000),
        "\xdf\xff\xff\xff\xff",
        "\xdd\xff\xff\xff\xff",
        "\xdb\xff\xff\xff\xff",
        "\xc6\xff\xff\xff\xff",
        std::string("\x81\xa1\x61\xcb\x7f\xf8\0\0\0\0\0\0", 12),
        std::string("\x81\xa1\x61\xa1\xff", 5),
        "Zm9vYmFy",
        "Zh==",
        "====",
        "{\"Level\": 3, \"Volume\": 0.5, \"Skin\": \"gold\"}",
        SerializeTable(save, SerializationFormat::Json),
        SerializeTable(save, SerializationFormat::Binary),
        "{\"" + std::string(70000, 'k') + "\":1}",
    };
}

void Run(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 0;
    for (const std::string& input : BuiltInInputs()) {
        Run(input);
        ++count;
    }
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        if (std::filesystem::is_directory(argv[i], ec)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i], ec)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        } else {
            files.emplace_back(argv[i]);
        }
        if (ec) {
            std::fprintf(stderr, "fuzz_readers_corpus: cannot list '%s': %s\n", argv[i],
                         ec.message().c_str());
            return 1;
        }
        for (const auto& file : files) {
            std::string bytes;
            std::string error;
            if (!Engine::ReadFile(file, bytes, error)) {
                std::fprintf(stderr, "fuzz_readers_corpus: %s\n", error.c_str());
                return 1;
            }
            Run(bytes);
            ++count;
        }
    }
    std::printf("fuzz_readers_corpus: %zu inputs, all survived\n", count);
    return 0;
}
