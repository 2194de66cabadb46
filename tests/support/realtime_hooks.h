#pragma once

// Counts allocations, releases and lock calls made while armed, so that tests can prove an
// audio path makes none. Linking trovane_test_realtime_hooks into a test executable replaces
// the global operator new and delete and, outside sanitizer builds (whose runtimes own these
// symbols), malloc, calloc, realloc, free and pthread_mutex_lock; code linked into that
// executable reaches these hooks. The Windows C runtime's allocator cannot be replaced from a
// program, so there the count covers operator new and delete only.

#include <atomic>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(_WIN32)
#define TROVANE_LIBC_HOOKS 0
#else
#define TROVANE_LIBC_HOOKS 1
#endif

extern std::atomic<bool> armed;
extern std::atomic<long> allocations;
extern std::atomic<long> releases;
extern std::atomic<long> locks;

// Zeroes the counters and counts until it goes out of scope.
struct Armed {
    Armed() {
        allocations = 0;
        releases = 0;
        locks = 0;
        armed = true;
    }
    ~Armed() { armed = false; }
};
