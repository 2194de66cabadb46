#pragma once

// Reference counting for the test host's own objects and for the plug-in's objects it holds.

#include <atomic>

#include <vst3/base.h>

namespace trovane::vst3host {

using namespace Steinberg;

// A host object implementing Interfaces (the first one is its FUnknown identity). Starts with
// one reference, the creator's; deletes itself at zero.
template <typename... Interfaces> class HostObject : public Interfaces... {
public:
    tresult queryInterface(const TUID iid, void** obj) override {
        if (obj == nullptr) return kInvalidArgument;
        void* found = nullptr;
        ((found == nullptr && Interfaces::iid.equals(iid) ? (found = static_cast<Interfaces*>(this))
                                                          : nullptr),
         ...);
        if (found == nullptr && FUnknown::iid.equals(iid)) found = identity();
        if (found == nullptr) {
            *obj = nullptr;
            return kNoInterface;
        }
        addRef();
        *obj = found;
        return kResultOk;
    }
    uint32 addRef() override { return ++_refs; }
    uint32 release() override {
        const uint32 left = --_refs;
        if (left == 0) delete this;
        return left;
    }
    uint32 refCount() const { return _refs.load(); }
    FUnknown* identity() { return static_cast<First*>(this); }

protected:
    HostObject() = default;
    virtual ~HostObject() = default;

private:
    template <typename T, typename...> struct Head { using type = T; };
    using First = typename Head<Interfaces...>::type;
    std::atomic<uint32> _refs{1};
};

// Holds one reference.
template <typename T> class Ptr {
public:
    Ptr() = default;
    explicit Ptr(T* adopted) : _p(adopted) {}
    Ptr(const Ptr& other) : _p(other._p) {
        if (_p != nullptr) _p->addRef();
    }
    Ptr& operator=(const Ptr& other) {
        if (other._p != nullptr) other._p->addRef();
        reset();
        _p = other._p;
        return *this;
    }
    Ptr(Ptr&& other) noexcept : _p(other._p) { other._p = nullptr; }
    Ptr& operator=(Ptr&& other) noexcept {
        if (this != &other) {
            reset();
            _p = other._p;
            other._p = nullptr;
        }
        return *this;
    }
    ~Ptr() { reset(); }

    void reset() {
        if (_p != nullptr) _p->release();
        _p = nullptr;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }

private:
    T* _p = nullptr;
};

// Asks any object for interface I; empty when it has none.
template <typename I> Ptr<I> query(FUnknown* object) {
    void* out = nullptr;
    if (object == nullptr || object->queryInterface(I::iid.bytes, &out) != kResultOk) return {};
    return Ptr<I>(static_cast<I*>(out));
}

} // namespace trovane::vst3host
