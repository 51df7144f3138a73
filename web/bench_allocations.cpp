// web/bench_allocations.cpp — the browser's side of the allocation counter
// (bench/alloc_counter.cpp counts for the page as for the native benchmarks): a traced
// allocation's stack goes to the page's console with the wasm functions by name (the page is
// linked with their names); the page's ?trace=N sets how many, none otherwise.
#include <emscripten/emscripten.h>

#include "bench/alloc_count.h"

namespace {

EM_JS(void, LogAllocationStack, (size_t size), {
    const limit = Error.stackTraceLimit;
    Error.stackTraceLimit = 40;
    console.log("-- allocation of " + size + " bytes:\n" + new Error().stack);
    Error.stackTraceLimit = limit;
});

}  // namespace

namespace bench {
void WriteAllocationStack(std::size_t size) { LogAllocationStack(size); }
long DefaultTraceLimit() { return 0; }
}  // namespace bench
