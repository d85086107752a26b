// How long a save takes to turn into bytes and back in each form, and to go through Base64.
#include "engine/storage/Base64.h"
#include "engine/storage/TableSerializer.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace Engine;

// About the size of a late-game save: a few hundred keys, some lists and nested records.
Value TypicalSave() {
    // The content is fixed, so the write, read and Base64 runs all work on equal data. The loop
    // adds 400 keys, two per level, with stars cycling through 0 to 3 and times rising from 30 to
    // 79.75.
    Record save;
    for (int i = 0; i < 200; ++i) {
        save.Set("Brindle.Level." + std::to_string(i) + ".Stars", i % 4);
        save.Set("Brindle.Level." + std::to_string(i) + ".BestTime", 30.0 + i * 0.25);
    }
    List skins;
    for (int i = 0; i < 40; ++i) {
        skins.emplace_back("skin-" + std::to_string(i));
    }
    save.Set("Brindle.Skins.Unlocked", std::move(skins));
    save.Set("Brindle.Economy", Record{{"Coins", 123456}, {"Gems", 42}, {"History", List{1, 2, 3, 4, 5}}});
    return Value(std::move(save));
}

void WriteTable(benchmark::State& state, SerializationFormat format) {
    // Built before the timed loop, so that the measurement covers serialization and not the making
    // of the save.
    const Value save = TypicalSave();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SerializeTable(save, format));
    }
}

void ReadTable(benchmark::State& state, SerializationFormat format) {
    const std::string bytes = SerializeTable(TypicalSave(), format);
    for (auto _ : state) {
        // Fresh for each pass, so no pass starts from a filled table; making and destroying both
        // is part of the measured time.
        Value table;
        std::string error;
        benchmark::DoNotOptimize(DeserializeTable(bytes, format, table, error));
    }
    // Uses the size of the chosen form, so the Json and Binary rates each refer to their own byte
    // count.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void Base64RoundTrip(benchmark::State& state) {
    const std::string bytes = SerializeTable(TypicalSave(), SerializationFormat::Binary);
    for (auto _ : state) {
        std::string decoded;
        benchmark::DoNotOptimize(Base64::Decode(Base64::Encode(bytes), decoded));
    }
    // The rate is in raw bytes before encoding, counted once although each pass both encodes and
    // decodes them.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK_CAPTURE(WriteTable, Json, SerializationFormat::Json);
BENCHMARK_CAPTURE(WriteTable, Binary, SerializationFormat::Binary);
BENCHMARK_CAPTURE(ReadTable, Json, SerializationFormat::Json);
BENCHMARK_CAPTURE(ReadTable, Binary, SerializationFormat::Binary);
BENCHMARK(Base64RoundTrip);

} // namespace
