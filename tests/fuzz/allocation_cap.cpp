// The replaceable global allocation functions, on malloc and free so that
// AddressSanitizer still sees every block; the aligned forms stay its own.
#include "allocation_cap.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// The cap in bytes; 0 means none. Relaxed order suffices, since only this value is read and no
// other data depends on it.
std::atomic<size_t> cap{0};

void* allocate(size_t size) {
    const size_t limit = cap.load(std::memory_order_relaxed);
    // With an 8 MiB cap a request of exactly 8 MiB is served and one byte more throws, as in a
    // host short of memory.
    if (limit != 0 && size > limit) throw std::bad_alloc();
    // malloc(0) may return null, so zero-byte requests ask for one byte and a successful new never
    // yields null.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// The nothrow forms turn either failure into a null result.
void* allocateOrNull(size_t size) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
}  // namespace

namespace fuzz {
void setAllocationCap(size_t bytes) { cap.store(bytes, std::memory_order_relaxed); }
}  // namespace fuzz

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
// Every block came from malloc, so each form of delete hands it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
