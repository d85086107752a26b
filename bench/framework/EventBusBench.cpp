// Send to 1, 8 and 64 handlers on the event bus, beside a plain vector of std::function and
// Boost.Signals2. The "allocs" counter is the number of heap allocations per dispatch.
#include "game/framework/EventManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include <boost/signals2.hpp>

namespace {
// Running total of heap allocations, raised by the replaced operator new and read by
// CountAllocations on both sides of each dispatch. The benchmarks connect their receivers before
// measuring, so setup allocations stay out of the result.
std::atomic<long> allocations{0};
}

// Replaces the allocator for the whole program, so allocations made inside the bus and Boost count
// too.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory, so a zero size asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// Has to be free, since the replaced operator new takes its memory from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace BrindleGames::EventSystem;

class PingEvent : public CustomEvent {
public:
    static constexpr std::string_view EventName = "PingEvent";
    int value = 1;
};

struct Receiver {
    long sum = 0;
    void OnPing(const PingEvent& e) { sum += e.value; }
};

template <class Body> void CountAllocations(benchmark::State& state, Body&& body) {
    long before = 0;
    long during = 0;
    for (auto _ : state) {
        before = allocations.load(std::memory_order_relaxed);
        body();
        during += allocations.load(std::memory_order_relaxed) - before;
    }
    // kAvgIterations divides the sum by the iteration count: 3000 allocations over 1000 dispatches
    // show as 3.
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(during), benchmark::Counter::kAvgIterations);
}

void BM_EventManagerSend(benchmark::State& state) {
    // Sized once and not grown afterwards, because handlers are given the addresses of its
    // elements.
    std::vector<Receiver> receivers(static_cast<size_t>(state.range(0)));
    for (auto& r : receivers) {
        EventManager::RegisterHandler<&Receiver::OnPing>(&r);
    }
    const PingEvent event;
    CountAllocations(state, [&] { EventManager::Send(event); });
    benchmark::DoNotOptimize(receivers.front().sum);
    // The handler list outlives this call but the receivers do not; without Clear, the next run
    // would send to destroyed receivers.
    EventHandlers<PingEvent>::Instance().Clear();
}

void BM_StdFunctionVector(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<size_t>(state.range(0)));
    std::vector<std::function<void(const PingEvent&)>> handlers;
    for (auto& r : receivers) {
        handlers.emplace_back([&r](const PingEvent& e) { r.OnPing(e); });
    }
    const PingEvent event;
    CountAllocations(state, [&] {
        // Testing before decrementing keeps the unsigned index from wrapping: 8 handlers run 7
        // down to 0, and an empty list runs none.
        for (size_t i = handlers.size(); i-- > 0;) {
            handlers[i](event);
        }
    });
    benchmark::DoNotOptimize(receivers.front().sum);
}

void BM_BoostSignals2(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<size_t>(state.range(0)));
    boost::signals2::signal<void(const PingEvent&)> signal;
    for (auto& r : receivers) {
        signal.connect([&r](const PingEvent& e) { r.OnPing(e); });
    }
    const PingEvent event;
    CountAllocations(state, [&] { signal(event); });
    benchmark::DoNotOptimize(receivers.front().sum);
}
BENCHMARK(BM_BoostSignals2)->Arg(1)->Arg(8)->Arg(64);

BENCHMARK(BM_EventManagerSend)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_StdFunctionVector)->Arg(1)->Arg(8)->Arg(64);

} // namespace

BENCHMARK_MAIN();
