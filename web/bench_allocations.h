// web/bench_allocations.h — counts the heap allocations of the browser's benchmark page, as
// bench/alloc_counter.h counts the native benchmarks': every operator new of the program goes
// through the counter, so the page can report how many a steady frame makes (the target is none).
#pragma once

#include <cstdint>

namespace webbench {

// Allocations made by operator new in this program so far.
uint64_t AllocationCount();

// While on, each allocation writes its call stack (the wasm functions by name) to the page's
// console, up to `limit` of them in all: where a steady frame still allocates.
void TraceAllocations(bool on);
void SetTraceLimit(long limit);

}  // namespace webbench
