/*
 * Counts the allocator calls of threads that have marked themselves, by replacing the global
 * operator new and delete and, under glibc, malloc and its family; each replacement notes the call
 * and then forwards to the underlying allocator. A thread-local flag decides whether a call
 * counts, and one shared atomic total gathers the counts of all marked threads. Under a sanitizer
 * none of the replacements are built and counting() reports false, so a test must check it before
 * trusting calls().
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELOSCA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VELOSCA_SANITIZED 1
#endif
#endif

namespace {

// Constant-initialised, so reading it never allocates.
thread_local bool marked = false;
// Shared by every marked thread; relaxed adds suffice because only the total is ever read.
std::atomic<long> counted{0};

inline void note() {
    if (marked) counted.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

namespace allocation_counter {

#if defined(VELOSCA_SANITIZED)
bool counting() { return false; }
#else
bool counting() { return true; }
#endif

void markThisThread(bool on) { marked = on; }
long calls() { return counted.load(); }
void reset() { counted.store(0); }

}  // namespace allocation_counter

#if !defined(VELOSCA_SANITIZED)

#if defined(__GLIBC__)
// glibc lets a program replace malloc and its family; its own stay reachable
// under these names.
extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* memory);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) noexcept {
    note();
    return __libc_malloc(size);
}
void free(void* memory) noexcept {
    // Freeing null is not counted, so a free(nullptr) in the code under test adds nothing.
    if (memory) note();
    __libc_free(memory);
}
void* calloc(size_t count, size_t size) noexcept {
    note();
    return __libc_calloc(count, size);
}
void* realloc(void* memory, size_t size) noexcept {
    note();
    return __libc_realloc(memory, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
    note();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** memory, size_t alignment, size_t size) noexcept {
    note();
    void* block = __libc_memalign(alignment, size);
    // On failure *memory is left untouched.
    if (!block) return 12;  // ENOMEM
    *memory = block;
    return 0;
}
}

namespace {
// A zero-size request asks for one byte, so operator new still gets a distinct non-null block and
// throws only on real exhaustion.
void* rawAllocate(size_t size) { return __libc_malloc(size ? size : 1); }
void rawRelease(void* memory) { __libc_free(memory); }
}  // namespace
#else
namespace {
void* rawAllocate(size_t size) { return std::malloc(size ? size : 1); }
void rawRelease(void* memory) { std::free(memory); }
}  // namespace
#endif

void* operator new(std::size_t size) {
    note();
    void* memory = rawAllocate(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    note();
    return rawAllocate(size);
}

void operator delete(void* memory) noexcept {
    if (memory) note();
    rawRelease(memory);
}

// The sized and nothrow forms go through the plain delete, so each release is noted exactly once.
void operator delete(void* memory, std::size_t) noexcept { ::operator delete(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { ::operator delete(memory); }

#endif
