// Counts heap allocations made by the process, so that benchmarks can report allocations per
// iteration. Include it in exactly one file of a benchmark program: it replaces global operator new.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace BenchSupport {
inline std::atomic<long long> allocationCount{0};
inline long long Allocations() { return allocationCount.load(std::memory_order_relaxed); }
// When set, each allocation calls it (to find where steady frames allocate); it must not allocate.
inline void (*onAllocation)(std::size_t size) = nullptr;
} // namespace BenchSupport

void* operator new(std::size_t size) {
    BenchSupport::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (BenchSupport::onAllocation) {
        BenchSupport::onAllocation(size);
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// These free what the operator new above took from malloc; GCC cannot see that pairing once the
// two are inlined apart and would call each free a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
