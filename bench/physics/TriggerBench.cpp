// Trigger detection cost per physics step as the number of colliders grows at a constant density:
// the counter "per_collider" should stay flat when the count doubles.
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Engine;

// A track-like strip: static trigger boxes (bags, bins, steps) with every tenth collider a
// kinematic mover (shopper, guy, girls) that sweeps back and forth through them.
void TriggerStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ::Engine::Engine engine;
    PhysicsWorld world;
    world.Install(engine);
    Random& random = engine.GetRandom();
    const float length = static_cast<float>(count) * 0.5f; // two colliders per metre of track
    std::vector<Rigidbody*> movers;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = engine.CreateObject("C");
        o.GetTransform().SetPosition({random.Range(-3.f, 3.f), 0.5f, random.Range(0.f, length)});
        if (i % 10 == 0) {
            auto& capsule = o.AddComponent<CapsuleCollider>();
            capsule.radius = 0.3f;
            capsule.height = 1.8f;
            Rigidbody& body = o.AddComponent<Rigidbody>();
            body.isKinematic = true;
            movers.push_back(&body);
        } else {
            auto& box = o.AddComponent<BoxCollider>();
            box.size = {0.6f, 0.6f, 0.6f};
            box.isTrigger = true;
        }
    }
    int step = 0;
    for (auto _ : state) {
        const float dz = (step++ / 50) % 2 == 0 ? 0.1f : -0.1f;
        for (Rigidbody* body : movers) {
            body->MovePosition(body->Position() + Vec3(0.f, 0.f, dz));
        }
        world.Step(0.02f);
    }
    benchmark::DoNotOptimize(world.TriggerPairCount());
    state.counters["colliders"] = static_cast<double>(count);
    // Seconds per collider per step (shown with an SI prefix, e.g. "150n" is 150 ns).
    state.counters["per_collider"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    world.Uninstall(engine);
}

BENCHMARK(TriggerStep)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
