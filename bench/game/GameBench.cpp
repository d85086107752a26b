// Frame cost of the game on a real level: the largest level played headless with its recorded
// input script, frames 600-1200 (walking, throws, suspicions). Prints, per configuration, the time
// per frame (median and 99th percentile) and heap allocations per frame (all frames and the worst
// one), and checks first that the play still writes the recorded event trace.
//
//   bench_game [--content DIR] [--fixtures DIR] [--only NAME] [--repeat N] [--where]
//
// Configurations: "level" (the level as authored), "length x5" (five times as long, five times the
// records), "stacked x10" (ten platform records at one spot) and "renderer" (the renderer planning
// each frame without a GPU: scene walk, culling, sorting, batching, text and UI). Instruction
// counts come from bench/game/callgrind.sh, which runs `--only level` under callgrind and counts
// only the measured frames.
#include "bench/game/LevelPlay.h"
#include "bench/support/AllocationCounter.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <execinfo.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_CALLGRIND_START() CALLGRIND_START_INSTRUMENTATION
#define BENCH_CALLGRIND_STOP() CALLGRIND_STOP_INSTRUMENTATION
#else
#define BENCH_CALLGRIND_START()
#define BENCH_CALLGRIND_STOP()
#endif

namespace {

using Clock = std::chrono::steady_clock;

// --where: prints the call stack of every allocation in the measured frames.
bool printAllocations = false;
void PrintAllocation(std::size_t size) {
    void* frames[24];
    const int n = backtrace(frames, 24);
    char line[64];
    const int len = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", size);
    (void)!write(2, line, static_cast<size_t>(len));
    backtrace_symbols_fd(frames + 2, n - 2, 2);
}

struct FrameSample {
    double micros = 0.0;
    long long allocations = 0;
    bool steady = false; // no event was sent on the bus and no frame task started or ended in this frame
};

struct Figures {
    std::string name;
    std::vector<FrameSample> frames;
    double planMicros = 0.0; // renderer only: median planning time
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Steps the session up to the first measured frame, then measures each frame to the last one.
// Kept out of line: the callgrind script counts instructions inside this function only.
[[gnu::noinline]] void MeasureFrames(Runner::Session& s, Engine::RenderSystem* renderer,
                                     std::vector<FrameSample>& out, std::vector<double>& planMicros,
                                     const LevelPlay::EventCounter& events) {
    out.reserve(static_cast<size_t>(LevelPlay::LastMeasuredFrame - LevelPlay::FirstMeasuredFrame + 1));
    planMicros.reserve(out.capacity());
    BENCH_CALLGRIND_START();
    if (printAllocations) {
        BenchSupport::onAllocation = PrintAllocation;
    }
    for (long long f = LevelPlay::FirstMeasuredFrame; f <= LevelPlay::LastMeasuredFrame; ++f) {
        const long long before = BenchSupport::Allocations();
        const long long eventsBefore = events.Count();
        const uint64_t tasksBefore = s.GetEngine().Tasks().StartedCount() + s.GetEngine().Tasks().EndedCount();
        const auto start = Clock::now();
        if (!s.Step()) {
            break;
        }
        if (renderer) {
            const auto planStart = Clock::now();
            renderer->Plan(s.GetEngine());
            planMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - planStart).count());
        }
        const auto end = Clock::now();
        out.push_back({std::chrono::duration<double, std::micro>(end - start).count(),
                       BenchSupport::Allocations() - before,
                       events.Count() == eventsBefore &&
                           s.GetEngine().Tasks().StartedCount() + s.GetEngine().Tasks().EndedCount() == tasksBefore});
        if (printAllocations) {
            std::fprintf(stderr, "=== frame %lld %s\n", f, out.back().steady ? "steady" : "with events");
        }
    }
    BenchSupport::onAllocation = nullptr;
    BENCH_CALLGRIND_STOP();
}

bool Play(const LevelPlay::Fixture& fixture, const std::string& name, bool withRenderer, Figures& figures,
          std::string& error) {
    LevelPlay::ContentCopy content(fixture, error);
    if (!content.Ok()) {
        return false;
    }
    auto session = LevelPlay::Boot(content.Path(), fixture.ScriptFile(), error);
    if (!session) {
        return false;
    }
    LevelPlay::EventCounter events;
    LevelPlay::StopTracing(&events);
    std::unique_ptr<Engine::RenderSystem> renderer;
    if (withRenderer) {
        renderer = std::make_unique<Engine::RenderSystem>();
        std::string fontError;
        if (!renderer->SetContentFolder(content.Path(), fontError)) {
            std::cerr << "renderer: " << fontError << '\n';
        }
    }
    while (session->GetEngine().GetTime().frameCount < LevelPlay::FirstMeasuredFrame - 1) {
        if (!session->Step()) {
            error = name + ": the application quit before the measured frames";
            return false;
        }
        if (renderer) {
            renderer->Plan(session->GetEngine());
        }
    }
    figures.name = name;
    std::vector<double> plan;
    MeasureFrames(*session, renderer.get(), figures.frames, plan, events);
    LevelPlay::StopTracing();
    figures.planMicros = Percentile(plan, 0.5);
    return true;
}

bool CheckTrace(const LevelPlay::Fixture& fixture, std::string& error) {
    LevelPlay::ContentCopy content(fixture, error);
    if (!content.Ok()) {
        return false;
    }
    const std::string expected = LevelPlay::ReadFile(fixture.TraceFile());
    auto session = LevelPlay::Boot(content.Path(), fixture.ScriptFile(), error);
    if (!session) {
        return false;
    }
    const long long frames = std::count(expected.begin(), expected.end(), '\n') > 0 ? 1500 : 0;
    for (long long f = 0; f < frames && session->Step(); ++f) {
    }
    const std::string actual = LevelPlay::TraceText(*session);
    if (actual != expected) {
        size_t at = 0;
        while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
            ++at;
        }
        const size_t line =
            static_cast<size_t>(std::count(expected.begin(), expected.begin() + static_cast<long>(at), '\n'));
        error =
            fixture.TraceFile() + ": the play's event trace differs from line " + std::to_string(line + 1);
        return false;
    }
    return true;
}

void Print(const Figures& f) {
    std::vector<double> micros;
    std::vector<double> allocs;
    long long worst = 0;
    long long total = 0;
    long long steadyFrames = 0;
    long long steadyAllocations = 0;
    for (const FrameSample& s : f.frames) {
        micros.push_back(s.micros);
        allocs.push_back(static_cast<double>(s.allocations));
        worst = std::max(worst, s.allocations);
        total += s.allocations;
        steadyFrames += s.steady ? 1 : 0;
        steadyAllocations += s.steady ? s.allocations : 0;
    }
    const double n = std::max<double>(1.0, static_cast<double>(f.frames.size()));
    std::printf("%-12s %6zu frames  median %8.1f us  p99 %8.1f us  allocations/frame %6.2f (worst %lld; "
                "%lld in %lld steady frames)",
                f.name.c_str(), f.frames.size(), Percentile(micros, 0.5), Percentile(micros, 0.99),
                static_cast<double>(total) / n, worst, steadyAllocations, steadyFrames);
    if (f.planMicros > 0.0) {
        std::printf("  planning median %8.1f us", f.planMicros);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    LevelPlay::Fixture fixture;
    fixture.repoContent = BAGDASH_CONTENT_DIR;
    fixture.fixtures = BAGDASH_FIXTURE_DIR;
    std::string only;
    int repeat = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc) {
            fixture.repoContent = argv[++i];
        } else if (arg == "--fixtures" && i + 1 < argc) {
            fixture.fixtures = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (arg == "--where") {
            printAllocations = true;
        } else if (arg == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else {
            std::cerr << "usage: bench_game [--content DIR] [--fixtures DIR] [--only "
                         "level|length|stacked|renderer|trace] "
                         "[--repeat N]\n";
            return 1;
        }
    }
    std::string error;
    if (only.empty() || only == "trace") {
        if (!CheckTrace(fixture, error)) {
            std::cerr << error << '\n';
            return 1;
        }
        std::printf("trace        identical to %s\n", fixture.TraceFile().c_str());
    }
    struct Config {
        const char* key;
        const char* name;
        int length;
        int stacked;
        bool renderer;
    };
    const Config configs[] = {{"level", "level", 1, 1, false},
                              {"length", "length x5", 5, 1, false},
                              {"stacked", "stacked x10", 1, 10, false},
                              {"renderer", "renderer", 1, 1, true}};
    for (int r = 0; r < repeat; ++r) {
        for (const Config& c : configs) {
            if (!only.empty() && only != c.key) {
                continue;
            }
            LevelPlay::Fixture f = fixture;
            f.lengthScale = c.length;
            f.stackedRecords = c.stacked;
            Figures figures;
            if (!Play(f, c.name, c.renderer, figures, error)) {
                std::cerr << error << '\n';
                return 1;
            }
            Print(figures);
        }
    }
    return 0;
}
