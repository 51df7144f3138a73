/*
 * Replaces the global operator new and delete so that allocations made through them are counted,
 * and optionally traced, before the memory is requested from malloc. The counter only grows, so a
 * caller measures a stretch by subtracting two readings. Tracing draws on one allowance for the
 * whole process: switching it off and on again does not refill it.
 */
#include "bench/alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> allocations{0};
bool tracing = false;
bool inTrace = false;
long traceLeft = -1;  // -1: the platform's default not asked for yet

void Trace(std::size_t size) {
    if (!tracing || inTrace || traceLeft == 0) return;
    // The nested allocation is still counted, but the flag stops it from tracing itself without
    // end.
    inTrace = true;  // writing a stack may allocate
    bench::WriteAllocationStack(size);
    --traceLeft;
    inTrace = false;
}

void Counted(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace(size);
}

void* Allocate(std::size_t size) {
    Counted(size);
    // malloc(0) may return null, so one byte is requested instead and null can only mean failure.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Counted(size);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded ? rounded : align)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace bench {
uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
void TraceAllocations(bool on) {
    if (traceLeft < 0) traceLeft = DefaultTraceLimit();
    tracing = on;
}
// Negative limits become 0, as -1 would bring the default back.
void SetTraceLimit(long limit) { traceLeft = limit > 0 ? limit : 0; }
}  // namespace bench

// Every allocation of the process goes through these.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Counted(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Counted(size);
    return std::malloc(size ? size : 1);
}
// Memory from malloc and from aligned_alloc is released by free alike, so the forms of delete need
// no distinction.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
