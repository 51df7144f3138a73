// bench/alloc_counter.h — counts the heap allocations of the benchmark process, so a
// benchmark can report how many a steady frame makes (the target is none).
#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

#include "bench/alloc_count.h"

namespace bench {

// Runs `frame` once per iteration and sets the counter "allocs_per_frame" to the allocations
// of the timed frames divided by their number. Warm-up frames (not timed) come first, so
// lists and caches have grown to their working size.
template <class Frame>
void MeasureFrames(benchmark::State& state, Frame frame, int warmUpFrames = 30) {
    for (int i = 0; i < warmUpFrames; ++i) frame();
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCount();
        TraceAllocations(true);
        frame();
        TraceAllocations(false);
        allocations += AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0);
}

}  // namespace bench
