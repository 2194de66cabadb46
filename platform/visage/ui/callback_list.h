#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace visage {

template <typename Signature> class CallbackList;

// An ordered list of callables run together. A list may be built with an original callback
// (a frame's virtual hook) that reset() restores.
template <typename R, typename... Args> class CallbackList<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    CallbackList() = default;
    explicit CallbackList(Function original) : original_(std::move(original)) {
        if (original_) callbacks_.push_back(original_);
    }

    CallbackList(const CallbackList&) = default;
    CallbackList(CallbackList&&) noexcept = default;
    CallbackList& operator=(const CallbackList&) = default;
    CallbackList& operator=(CallbackList&&) noexcept = default;

    void add(Function callback) {
        if (callback) callbacks_.push_back(std::move(callback));
    }

    void set(Function callback) {
        callbacks_.clear();
        add(std::move(callback));
    }

    // Removes every callback whose stored target has the same type as the given one.
    template <typename F> void remove(const F& callback) {
        const std::type_info& type = Function(callback).target_type();
        std::erase_if(callbacks_, [&](const Function& f) { return f.target_type() == type; });
    }

    void clear() { callbacks_.clear(); }

    void reset() {
        callbacks_.clear();
        if (original_) callbacks_.push_back(original_);
    }

    bool isEmpty() const { return callbacks_.empty(); }
    std::size_t size() const { return callbacks_.size(); }

    template <typename F,
              typename = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, CallbackList>>>
    CallbackList& operator+=(F&& callback) {
        add(Function(std::forward<F>(callback)));
        return *this;
    }

    template <typename F,
              typename = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, CallbackList>>>
    CallbackList& operator=(F&& callback) {
        set(Function(std::forward<F>(callback)));
        return *this;
    }

    template <typename F> CallbackList& operator-=(const F& callback) {
        remove(callback);
        return *this;
    }

    // Runs every callback in order and answers the last one's result (a default value when the
    // list is empty). A callback may change the list while it runs; the run uses the list as
    // it stood when it began.
    R callback(Args... args) const {
        if (callbacks_.empty()) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        const std::vector<Function> snapshot = callbacks_;
        if constexpr (std::is_void_v<R>) {
            for (const Function& f : snapshot) f(args...);
        } else {
            R result{};
            for (const Function& f : snapshot) result = f(args...);
            return result;
        }
    }

    R operator()(Args... args) const { return callback(args...); }

private:
    Function original_;
    std::vector<Function> callbacks_;
};

} // namespace visage
