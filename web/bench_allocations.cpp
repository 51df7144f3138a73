#include "web/bench_allocations.h"

#include <cstdlib>
#include <new>

#include <emscripten/emscripten.h>

namespace {

uint64_t allocations = 0;  // one tab, one thread
bool tracing = false;
bool inTrace = false;
long traceLeft = 0;

// The browser's own stack of the call, wasm frames named (the page is linked with their names).
EM_JS(void, LogAllocationStack, (size_t size), {
    const limit = Error.stackTraceLimit;
    Error.stackTraceLimit = 40;
    console.log("-- allocation of " + size + " bytes:\n" + new Error().stack);
    Error.stackTraceLimit = limit;
});

void Trace(std::size_t size) {
    if (!tracing || inTrace || traceLeft <= 0) return;
    inTrace = true;
    LogAllocationStack(size);
    --traceLeft;
    inTrace = false;
}

void* Allocate(std::size_t size) {
    ++allocations;
    Trace(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++allocations;
    Trace(size);
    const std::size_t align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded ? rounded : align)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace webbench {
uint64_t AllocationCount() { return allocations; }
void TraceAllocations(bool on) { tracing = on; }
void SetTraceLimit(long limit) { traceLeft = limit > 0 ? limit : 0; }
}  // namespace webbench

// Every allocation of the program goes through these.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    Trace(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    Trace(size);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
