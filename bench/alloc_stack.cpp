// bench/alloc_stack.cpp — the native side of the allocation counter: a traced allocation's
// stack goes to standard error, and DER_BENCH_ALLOC_TRACE says how many (none when unset).
#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "bench/alloc_count.h"

namespace bench {

void WriteAllocationStack(std::size_t size) {
    void* frames[24];
    const int count = backtrace(frames, 24);
    std::fprintf(stderr, "-- allocation of %zu bytes:\n", size);
    std::fflush(stderr);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

long DefaultTraceLimit() {
    const char* limit = std::getenv("DER_BENCH_ALLOC_TRACE");
    const long value = limit ? std::strtol(limit, nullptr, 10) : 0;
    return value > 0 ? value : 0;
}

}  // namespace bench
