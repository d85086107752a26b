// 1,000 running tweens advanced frame after frame: nanoseconds per frame, and heap allocations per
// frame counted by replacing the global operator new (they must stay at zero).
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long long> allocationCount{0};
}

namespace {
// Out of line so that the compiler does not pair the replaced operators with malloc/free itself.
[[gnu::noinline]] void* Take(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void Give(void* p) noexcept { std::free(p); }
} // namespace

void* operator new(std::size_t size) { return Take(size); }
void* operator new[](std::size_t size) { return Take(size); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }

namespace {

struct Gauge {
    float value = 0.f;
};

// The mix the game runs: transform moves, scales and rotations, generic values, and sequences.
void BM_ThousandTweens(benchmark::State& state) {
    Engine::Engine engine;
    Engine::TweenEngine tweens(engine, 1100, 100);
    std::vector<Gauge> gauges(300);
    std::vector<Engine::SceneObject*> objects;
    for (int i = 0; i < 100; ++i) {
        objects.push_back(&engine.CreateObject("Item"));
    }
    int count = 0;
    for (int i = 0; i < 100; ++i) {
        Engine::Transform& t = objects[static_cast<size_t>(i)]->GetTransform();
        tweens.LocalMove(t, Engine::Vec3(1.f, 2.f, 3.f), 1.f).SetLoops(-1, Engine::LoopType::Yoyo);
        tweens.LocalScale(t, 2.f, 0.7f).SetLoops(-1, Engine::LoopType::Yoyo).SetEase(Engine::Ease::OutBack);
        tweens.LocalRotate(t, Engine::Vec3(0.f, 0.f, 45.f), 0.9f).SetLoops(-1, Engine::LoopType::Restart);
        tweens.PunchScale(t, Engine::Vec3(0.25f), 1e6f, 4, 1.f);
        count += 4;
    }
    for (Gauge& g : gauges) {
        tweens
            .TweenFloat(Engine::TweenTarget(&g), [&g] { return g.value; }, [&g](float v) { g.value = v; }, 1.f, 0.5f)
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetEase(Engine::Ease::InOutSine)
            .OnUpdate([] {});
        ++count;
    }
    std::vector<Gauge> stepped(300);
    for (size_t i = 0; i < stepped.size(); i += 3) {
        Engine::Sequence s = tweens.CreateSequence().SetLoops(-1);
        for (size_t j = i; j < i + 3; ++j) {
            Gauge& g = stepped[j];
            s.Append(tweens.TweenFloat(
                Engine::TweenTarget(&g), [&g] { return g.value; }, [&g](float v) { g.value = v; }, 1.f, 0.2f));
            ++count;
        }
        s.AppendCallback([] {});
    }
    // A first frame starts every tween (reading start values) outside the measurement.
    engine.Tick(1.f / 60.f);

    const long long before = allocationCount.load();
    for (auto _ : state) {
        engine.Tick(1.f / 60.f);
    }
    const long long allocations = allocationCount.load() - before;
    state.counters["tweens"] = count;
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (allocations != 0) {
        state.SkipWithError("the tween step allocated on the heap");
    }
    benchmark::DoNotOptimize(gauges.data());
}
BENCHMARK(BM_ThousandTweens)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
