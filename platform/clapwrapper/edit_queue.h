#pragma once

// Parameter edits the plug-in reports (gesture begin, value, gesture end) on their way to the
// host's component handler, which must be called on the UI thread. One producer (the thread
// that runs process or flush), one consumer (the UI thread); a full queue drops the edit.

#include <array>
#include <atomic>
#include <cstdint>

namespace clapwrapper {

struct Edit {
    enum Kind : std::uint32_t { Begin, Perform, End };
    Kind kind = Perform;
    std::uint32_t id = 0;
    double value = 0; // normalised
};

class EditQueue {
public:
    static constexpr std::uint32_t kCapacity = 1024;

    bool push(const Edit& edit) noexcept {
        const std::uint32_t write = _write.load(std::memory_order_relaxed);
        if (write - _read.load(std::memory_order_acquire) >= kCapacity) return false;
        _slots[write % kCapacity] = edit;
        _write.store(write + 1, std::memory_order_release);
        return true;
    }
    bool pop(Edit& edit) noexcept {
        const std::uint32_t read = _read.load(std::memory_order_relaxed);
        if (read == _write.load(std::memory_order_acquire)) return false;
        edit = _slots[read % kCapacity];
        _read.store(read + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<Edit, kCapacity> _slots{};
    std::atomic<std::uint32_t> _write{0};
    std::atomic<std::uint32_t> _read{0};
};

} // namespace clapwrapper
