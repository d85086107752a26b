// Runs a fuzz entry point without libFuzzer, over the files and folders named on the command line
// and a built-in set of hostile inputs, so that every test run checks the readers survive them.
// With --mutate-seconds S it then keeps damaging those inputs at random (a fixed seed, so a failure
// repeats) for S seconds: a short, bounded fuzzing run that needs no clang.
#include "engine/storage/AtomicFile.h"
#include "engine/storage/TableSerializer.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

// Whichever target is linked in supplies this entry point, and main feeds it from one growing pool
// of byte strings: the built-in inputs first, then each file as it is read, then damaged copies
// drawn from that whole pool. The targets report a broken rule by aborting the process, so nothing
// here inspects a result, and reaching the final message is the proof of success. An argument that
// cannot be listed or read ends the run with 1 before any damaging starts.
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

// Strings holding zero bytes are built with an explicit length, since construction from a plain
// literal would stop at the first zero. The repeated openers test nesting depth: 50000 copies of a
// five-byte piece make 250000 bytes that never close.
std::vector<std::string> BuiltInInputs() {
    using namespace Engine;
    // A well-formed table mixing integers, a whole-valued float, empty and nested containers, null
    // and a boolean, so that damage also starts from input the table readers accept.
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

// The length travels with the pointer, so embedded zero bytes reach the target.
void Run(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Edits of the kinds that break readers: cuts, lost bytes, stray JSON tokens, random bytes.
std::string Damage(std::string text, std::mt19937& rng) {
    static const std::string pieces[] = {"{", "}",          "[",           "]",        "\"",    ",",
                                         ":", "null",       "1e999",       "-0",       "1e300", "-1",
                                         "0", "2147483648", "\"\\u0000\"", "\"\xff\"", "true",  "[[[[[[[["};
    const int edits = std::uniform_int_distribution<int>(1, 6)(rng);
    for (int i = 0; i < edits; ++i) {
        // Empty text needs its own case because size() - 1 would wrap around; an earlier cut at 0
        // can leave it empty midway through the edits.
        const std::size_t at =
            text.empty() ? 0 : std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(rng);
        switch (rng() % 5) {
        case 0:
            text.resize(at);
            break;
        case 1:
            // Loses one to eight bytes, clamped to what remains: with 10 bytes, at = 8 and a draw
            // of 6, only 2 go.
            text.erase(at, std::min<std::size_t>(text.size() - at, 1 + rng() % 8));
            break;
        case 2:
            text.insert(at, pieces[rng() % std::size(pieces)]);
            break;
        case 3:
            // Doubles a run of up to 63 bytes in place; substr copies it first, so the insertion
            // does not read from text while changing it.
            text.insert(at, text.substr(at, rng() % 64));
            break;
        default:
            if (!text.empty()) {
                text[at] = static_cast<char>(rng() % 256);
            }
            break;
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 0;
    std::vector<std::string> inputs = BuiltInInputs();
    for (const std::string& input : inputs) {
        Run(input);
        ++count;
    }
    double mutateSeconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--mutate-seconds" && i + 1 < argc) {
            mutateSeconds = std::atof(argv[++i]);
            continue;
        }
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
        // Catches a failure from either the folder test or opening the listing, so an unusable
        // argument cannot pass as an empty one.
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
            // Moved only after Run has used the bytes.
            inputs.push_back(std::move(bytes));
        }
    }
    std::size_t mutated = 0;
    if (mutateSeconds > 0) {
        // Draws index into the pool, so a repeat needs the same inputs in the same order as well
        // as the seed.
        std::mt19937 rng(20261224);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(mutateSeconds);
        // The clock is read only between inputs, so a slow one can overrun the limit.
        while (std::chrono::steady_clock::now() < end) {
            // Damage takes its text by value, leaving the pooled original intact for later draws.
            Run(Damage(inputs[rng() % inputs.size()], rng));
            ++mutated;
        }
    }
    std::printf("%s: %zu inputs and %zu damaged copies, all survived\n",
                std::filesystem::path(argv[0]).filename().c_str(), count, mutated);
    return 0;
}
