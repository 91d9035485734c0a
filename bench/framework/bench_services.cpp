// UniqueQueue's Add of a new item into a queue of N items: the hashed duplicate test keeps
// it flat in N.
//
// Method: a newest-first queue is filled with N items; each iteration Adds an item never
// seen before and Dequeues it straight back, so every Add meets the same N items. The
// Dequeue is timed with the Add: pausing the timer around it costs about a microsecond,
// twenty times an Add, and would bury what is measured. It adds only a small constant,
// since it works on the list's end and the hash bucket the Add has just touched; what grows
// with N is the Add's own lookup among cold memory. Items are spread over the integers
// rather than counted up, so that they land in scattered buckets as real keys do (counted-up
// integers hash to neighbouring buckets and stay in the cache at any N).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "framework/services/unique_queue.h"

namespace {

// A bijection of the 64-bit integers (a multiply-xorshift mixer): distinct items, scattered.
std::uint64_t Scatter(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

void BM_UniqueQueueAdd(benchmark::State& state) {
    const auto size = static_cast<std::uint64_t>(state.range(0));
    Patterns::UniqueQueue<std::uint64_t> queue(false);
    for (std::uint64_t i = 0; i < size; ++i)
        queue.Add(Scatter(i));
    std::uint64_t next = size;
    for (auto _ : state) {
        benchmark::DoNotOptimize(queue.Add(Scatter(next++)));
        benchmark::DoNotOptimize(queue.Dequeue());
    }
    state.counters["items"] = static_cast<double>(queue.Count());
}
BENCHMARK(BM_UniqueQueueAdd)->Arg(100)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
