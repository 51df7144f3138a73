// bench/alloc_count.h — the process's count of heap allocations (every operator new goes
// through bench/alloc_counter.cpp), for the benchmarks, the test of steady frames and the
// browser's benchmark page, which all count the same way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bench {

// Allocations made by operator new in this process so far.
uint64_t AllocationCount();

// While on, each allocation writes its call stack, up to a limit in all: where a steady frame
// still allocates. The limit is SetTraceLimit's, or else the platform's default.
void TraceAllocations(bool on);
void SetTraceLimit(long limit);

// The platform's part (bench/alloc_stack.cpp natively, web/bench_allocations.cpp in the
// browser): where a stack is written, and how many are written when nobody set a limit.
void WriteAllocationStack(std::size_t size);
long DefaultTraceLimit();

}  // namespace bench
