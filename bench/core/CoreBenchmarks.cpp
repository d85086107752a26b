// Frame cost of idle scenes, waiting frame tasks and warm pool reuse, with heap allocations counted.
#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/pool/ObjectPool.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

class Idle : public Component {
public:
    // Gives the hook a visible effect, so that it is not an empty call.
    int frames = 0;
    void Update() override { ++frames; }
};

// The scene is listed under the same name it is then loaded by. Each benchmark builds its own
// engine and calls this first, so no objects carry over between them.
void OpenScene(Engine::Engine& engine) {
    engine.Scenes().SetBuildScenes({{"Bench", "bench"}});
    engine.Scenes().LoadScene("Bench");
}

// One frame of a scene with N objects, each with an Update hook that does almost nothing.
void BM_FrameWithIdleObjects(benchmark::State& state) {
    Engine::Engine engine;
    OpenScene(engine);
    // Counts only the objects with a hook. Each also gets a child, so Arg(1000) creates 2000
    // objects.
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        SceneObject& o = engine.CreateObject("Idle");
        o.AddComponent<Idle>();
        engine.CreateObject("Child", &o.GetTransform()); // hierarchy without hooks costs nothing per frame
    }
    // Runs outside the measured loop, so the one-time work of starting the components is in
    // neither the time nor the allocation count.
    engine.Tick(1.f / 60.f); // starts everything
    long long before = BenchSupport::Allocations();
    for (auto _ : state) {
        engine.Tick(1.f / 60.f);
    }
    long long allocations = BenchSupport::Allocations() - before;
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                            static_cast<double>(state.iterations()));
    // Rate and invert together give elapsed time divided by count times iterations, in seconds.
    // With 1000 objects, 2000 iterations and 0.02 s, that is 0.02 / 2,000,000 = 1e-8 s, or 10 ns.
    // The children's cost, if any, is part of it.
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithIdleObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Waiter : public Component {
public:
    // Never finishes, so the number of waiting tasks stays constant and each tick has the same
    // work to do. Being static, the coroutine holds no pointer to the component.
    static Task WaitForever() {
        for (;;) {
            co_await NextFrame();
        }
    }
};

// Resuming N tasks that each wait one frame.
void BM_ResumeWaitingTasks(benchmark::State& state) {
    Engine::Engine engine;
    OpenScene(engine);
    const int count = static_cast<int>(state.range(0));
    auto& host = engine.CreateObject("Host").AddComponent<Waiter>();
    for (int i = 0; i < count; ++i) {
        (void)host.StartTask(Waiter::WaitForever());
    }
    // First-time costs of the new tasks fall here, ahead of the count; creating the coroutines is
    // left out for the same reason.
    engine.Tick(1.f / 60.f);
    long long before = BenchSupport::Allocations();
    for (auto _ : state) {
        engine.Tick(1.f / 60.f);
    }
    // Divided below by iterations and tasks: 5000 allocations over 500 frames of 10000 tasks are
    // 0.001 per resume, or 10 per frame.
    long long allocations = BenchSupport::Allocations() - before;
    state.counters["allocs_per_resume"] =
        benchmark::Counter(static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * count));
    state.counters["ns_per_task"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeWaitingTasks)->Arg(10000)->Unit(benchmark::kMicrosecond);

class PoolListener : public Component, public IPoolListener {
public:
    int spawns = 0;
    void OnSpawn() override { ++spawns; }
};

// Spawning from and despawning to a warm pool.
void BM_WarmPoolSpawnDespawn(benchmark::State& state) {
    Engine::Engine engine;
    OpenScene(engine);
    // Each instance has a listener on the root and a child with its own component, so a spawn
    // deals with a small hierarchy and not just a single object.
    Template bag("Bag", [](SceneObject& root) {
        root.AddComponent<PoolListener>();
        root.GetEngine().CreateObject("Handle", &root.GetTransform()).AddComponent<Idle>();
        return true;
    });
    SceneObject& parent = engine.CreateObject("Spawner");
    ObjectPool& pool = ObjectPool::Of(engine);
    pool.Prewarm(bag, 8);
    // Full cycles before counting let one-time allocations on the spawn and despawn paths happen
    // early. Each instance goes back at once, so these cycles never have more than one out.
    for (int i = 0; i < 8; ++i) {
        pool.Despawn(pool.Spawn(bag, &parent.GetTransform()));
    }
    long long before = BenchSupport::Allocations();
    for (auto _ : state) {
        // No Tick runs in this loop, so the result covers the pool's work alone, without any frame
        // cost.
        SceneObject& o = pool.Spawn(bag, &parent.GetTransform());
        pool.Despawn(o);
    }
    long long allocations = BenchSupport::Allocations() - before;
    // One cycle is a spawn with its despawn; 0 means that reuse never touched the counted heap.
    state.counters["allocs_per_cycle"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WarmPoolSpawnDespawn);

} // namespace

// Expands to main, so it has to stand outside the unnamed namespace to be the program's entry
// point.
BENCHMARK_MAIN();
