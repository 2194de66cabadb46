#pragma once

#include <atomic>

namespace trovane {

// A value shared between the audio thread and the main thread without a lock. Each access
// reads or writes the whole aligned value (relaxed order): a reader sees the old or the
// new value, never a mix, and accepts one that is a block old.
template <typename T> class Relaxed {
public:
    static_assert(std::atomic<T>::is_always_lock_free);

    constexpr Relaxed() noexcept = default;
    constexpr Relaxed(T initial) noexcept : value(initial) {}
    Relaxed(const Relaxed& other) noexcept : value(other.load()) {}
    Relaxed& operator=(const Relaxed& other) noexcept {
        store(other.load());
        return *this;
    }
    Relaxed& operator=(T next) noexcept {
        store(next);
        return *this;
    }
    operator T() const noexcept { return load(); }

    T load() const noexcept { return value.load(std::memory_order_relaxed); }
    void store(T next) noexcept { value.store(next, std::memory_order_relaxed); }

private:
    std::atomic<T> value{};
};

static_assert(sizeof(Relaxed<double>) == sizeof(double));

} // namespace trovane
