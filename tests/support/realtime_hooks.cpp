// The counting hooks of realtime_hooks.h.

#include "test_support/realtime_hooks.h"

#include <cerrno>
#include <cstdlib>
#include <new>

// While false, every hook below only forwards without counting. All counters use relaxed atomics,
// so they are tallies and order nothing between threads.
std::atomic<bool> armed{false};
std::atomic<long> allocations{0};
std::atomic<long> releases{0};
std::atomic<long> locks{0};

namespace {

void countAllocation() {
    if (armed.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
void countRelease() {
    if (armed.load(std::memory_order_relaxed)) releases.fetch_add(1, std::memory_order_relaxed);
}

void* allocate(std::size_t size) {
    countAllocation();
    // A zero-byte request is rounded up to one byte so that success yields a non-null pointer; a
    // null result becomes std::bad_alloc.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    countAllocation();
    const auto a = static_cast<std::size_t>(align);
#if defined(_WIN32)
    void* p = _aligned_malloc(size == 0 ? 1 : size, a);
#else
    // The size is rounded up to a multiple of the alignment, as aligned_alloc requires: 10 bytes
    // at alignment 64 gives (10 + 63) / 64 * 64 = 64. A size of 0 stays 0 here, unlike the Windows
    // branch.
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
#endif
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

// On Windows, memory from _aligned_malloc must go back through _aligned_free; elsewhere
// aligned_alloc memory is released with std::free.
void releaseAligned(void* p) {
    countRelease();
#if defined(_WIN32)
    _aligned_free(p);
#else
    std::free(p);
#endif
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// The nothrow forms return malloc's result directly, so a failure comes back as null instead of
// throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    countAllocation();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    countAllocation();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    countRelease();
    std::free(p);
}
void operator delete[](void* p) noexcept {
    countRelease();
    std::free(p);
}
// Sized deletes ignore the size and release memory exactly as the unsized forms do.
void operator delete(void* p, std::size_t) noexcept {
    countRelease();
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    countRelease();
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    releaseAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    releaseAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    releaseAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    releaseAligned(p);
}

#if TROVANE_LIBC_HOOKS
#include <pthread.h>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

// These replace the C allocator itself and forward to glibc's __libc_ entry points, so allocations
// that bypass operator new are counted too.
void* malloc(std::size_t size) {
    countAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    countAllocation();
    return __libc_calloc(count, size);
}
// Each call counts as one allocation whatever its arguments, including a null pointer or a size of
// zero.
void* realloc(void* p, std::size_t size) {
    countAllocation();
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    countAllocation();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    countAllocation();
    *out = __libc_memalign(align, size);
    return *out ? 0 : ENOMEM;
}
void free(void* p) {
    countRelease();
    __libc_free(p);
}

// The library's own entry points, bound by version so that the hooks below can forward.
int realMutexLock(pthread_mutex_t*);
int realMutexTrylock(pthread_mutex_t*);
// Binding to the versioned glibc symbol sends the forwarded call to the library's lock rather than
// back into the hook of the same name.
__asm__(".symver realMutexLock,__pthread_mutex_lock@GLIBC_2.2.5");
__asm__(".symver realMutexTrylock,__pthread_mutex_trylock@GLIBC_2.2.5");

// Every lock attempt made while armed is counted, whether it blocks, succeeds or fails.
int pthread_mutex_lock(pthread_mutex_t* m) {
    if (armed.load(std::memory_order_relaxed)) locks.fetch_add(1, std::memory_order_relaxed);
    return realMutexLock(m);
}
int pthread_mutex_trylock(pthread_mutex_t* m) {
    if (armed.load(std::memory_order_relaxed)) locks.fetch_add(1, std::memory_order_relaxed);
    return realMutexTrylock(m);
}
}
#endif
