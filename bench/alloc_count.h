// bench/alloc_count.h — the process's count of heap allocations (every operator new goes
// through bench/alloc_counter.cpp), for the benchmarks and for the test of steady frames.
#pragma once

#include <cstdint>

namespace bench {

// Allocations made by operator new in this process so far.
uint64_t AllocationCount();

// While on, each allocation writes its call stack to standard error, up to the number that
// DER_BENCH_ALLOC_TRACE gives (none when it is unset): where a steady frame still allocates.
void TraceAllocations(bool on);

}  // namespace bench
