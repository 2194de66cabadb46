#pragma once

// Reference counting and queryInterface shared by the wrapper's objects.

#include <atomic>

#include <vst3/base.h>

namespace clapwrapper {

using namespace Steinberg;

// A count that starts at 1 (the creator's reference).
class RefCount {
public:
    uint32 add() noexcept { return _count.fetch_add(1, std::memory_order_relaxed) + 1; }
    // The new count; the owner deletes itself at 0.
    uint32 drop() noexcept { return _count.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    // Drops a reference; the last one calls destroy, which deletes the owner (and this count
    // with it). The new count.
    template <typename Destroy> uint32 release(Destroy destroy) noexcept {
        const uint32 left = drop();
        if (left == 0) destroy();
        return left;
    }

private:
    std::atomic<uint32> _count{1};
};

// One step of queryInterface: the Interface subobject of self in *obj (adding a reference)
// when iid is Interface's id.
template <typename Interface, typename Self>
bool answerAs(Self* self, const TUID iid, void** obj) noexcept {
    if (!Interface::iid.equals(iid)) return false;
    auto* as = static_cast<Interface*>(self);
    as->addRef();
    *obj = as;
    return true;
}

inline tresult noInterface(void** obj) noexcept {
    if (obj != nullptr) *obj = nullptr;
    return kNoInterface;
}

// Holds one reference to a host or plug-in object and drops it when replaced or destroyed.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { reset(); }

    // Takes a reference the caller already holds (queryInterface's, createInstance's).
    void adopt(T* p) noexcept {
        reset();
        _p = p;
    }
    // Adds a reference of its own.
    void share(T* p) noexcept {
        if (p != nullptr) p->addRef();
        reset();
        _p = p;
    }
    void reset() noexcept {
        T* old = _p;
        _p = nullptr;
        if (old != nullptr) old->release();
    }
    T* get() const noexcept { return _p; }
    T* operator->() const noexcept { return _p; }
    explicit operator bool() const noexcept { return _p != nullptr; }

private:
    T* _p = nullptr;
};

// The interface I of any object, or null.
template <typename I> I* queryAs(FUnknown* object) noexcept {
    if (object == nullptr) return nullptr;
    void* out = nullptr;
    if (object->queryInterface(I::iid.bytes, &out) != kResultOk) return nullptr;
    return static_cast<I*>(out);
}

} // namespace clapwrapper
