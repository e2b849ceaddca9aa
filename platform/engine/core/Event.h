#pragma once
// Multicast delegates. Handlers compare by (target object, method) identity: add appends
// (duplicates allowed), remove takes out the last matching handler, and a raise iterates a
// snapshot so handlers may subscribe or unsubscribe while it runs.
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

template <class... Args>
class Delegate {
public:
    Delegate() = default;

    template <class T, class R>
    static Delegate Bind(T* target, R (T::*method)(Args...)) {
        Delegate d;
        d.target_ = target;
        d.StoreKey(method);
        d.fn_ = [target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); };
        return d;
    }
    static Delegate Bind(void (*fn)(Args...)) {
        Delegate d;
        d.StoreKey(fn);
        d.fn_ = fn;
        return d;
    }
    // A lambda or other callable; `key` stands in for the method's identity.
    template <class F>
    static Delegate Lambda(const void* target, const void* key, F&& f) {
        Delegate d;
        d.target_ = target;
        d.StoreKey(key);
        d.fn_ = std::forward<F>(f);
        return d;
    }

    bool SameAs(const Delegate& o) const {
        return target_ == o.target_ && keySize_ == o.keySize_ && std::memcmp(key_.data(), o.key_.data(), keySize_) == 0;
    }
    const void* target() const { return target_; }
    void operator()(Args... a) const { fn_(std::forward<Args>(a)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

private:
    template <class K>
    void StoreKey(const K& k) {
        static_assert(sizeof(K) <= sizeof(key_), "method pointer too large");
        key_.fill(0);
        std::memcpy(key_.data(), &k, sizeof(K));
        keySize_ = sizeof(K);
    }
    const void* target_ = nullptr;
    std::array<unsigned char, 32> key_{};
    size_t keySize_ = 0;
    std::function<void(Args...)> fn_;
};

// A plain delegate field: changed and raised on the main thread.
template <class... Args>
class Event {
public:
    using DelegateType = Delegate<Args...>;

    void Add(DelegateType d) { handlers_.push_back(std::move(d)); }
    template <class T, class R>
    void Add(T* target, R (T::*method)(Args...)) {
        Add(DelegateType::Bind(target, method));
    }
    void Add(void (*fn)(Args...)) { Add(DelegateType::Bind(fn)); }

    void Remove(const DelegateType& d) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->SameAs(d)) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }
    template <class T, class R>
    void Remove(T* target, R (T::*method)(Args...)) {
        Remove(DelegateType::Bind(target, method));
    }
    void Remove(void (*fn)(Args...)) { Remove(DelegateType::Bind(fn)); }
    // Drops every handler bound to `target`.
    void RemoveTarget(const void* target) {
        std::erase_if(handlers_, [&](const DelegateType& d) { return d.target() == target; });
    }

    Event& operator+=(DelegateType d) {
        Add(std::move(d));
        return *this;
    }
    Event& operator-=(const DelegateType& d) {
        Remove(d);
        return *this;
    }

    void Invoke(Args... a) const {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        for (auto& h : snapshot) h(a...);
    }
    void operator()(Args... a) const { Invoke(a...); }

    bool empty() const { return handlers_.empty(); }
    explicit operator bool() const { return !handlers_.empty(); }
    size_t count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<DelegateType> handlers_;
};

namespace detail {
// GCC 12's std::atomic<std::shared_ptr> locks with a bit of the pointer that ThreadSanitizer cannot
// see, so it reports every concurrent use as a race. Under that sanitizer a mutex stands in, with the
// same operations; every other build uses the real atomic.
#if defined(__SANITIZE_THREAD__) && defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE < 13
template <class T>
class LockedSharedPtr {
public:
    explicit LockedSharedPtr(std::shared_ptr<T> p) : p_(std::move(p)) {}
    std::shared_ptr<T> load() const {
        std::lock_guard lock(mutex_);
        return p_;
    }
    void store(std::shared_ptr<T> p) {
        std::lock_guard lock(mutex_);
        p_.swap(p);
    }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        std::lock_guard lock(mutex_);
        if (p_ == expected) {
            p_.swap(desired);
            return true;
        }
        expected = p_;
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> p_;
};
template <class T>
using AtomicSharedPtr = LockedSharedPtr<T>;
#else
template <class T>
using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;
#endif
}  // namespace detail

// An event changed with compare-and-exchange loops over an immutable handler list, so that
// subscribing from any thread never races a raise.
template <class... Args>
class AtomicEvent {
public:
    using DelegateType = Delegate<Args...>;
    using List = std::vector<DelegateType>;

    AtomicEvent() : list_(std::make_shared<const List>()) {}

    void Add(DelegateType d) {
        auto cur = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*cur);
            next->push_back(d);
            std::shared_ptr<const List> n = std::move(next);
            if (list_.compare_exchange_weak(cur, n)) return;
        }
    }
    template <class T, class R>
    void Add(T* target, R (T::*method)(Args...)) {
        Add(DelegateType::Bind(target, method));
    }
    void Add(void (*fn)(Args...)) { Add(DelegateType::Bind(fn)); }

    void Remove(const DelegateType& d) {
        auto cur = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*cur);
            bool found = false;
            for (auto it = next->rbegin(); it != next->rend(); ++it) {
                if (it->SameAs(d)) {
                    next->erase(std::next(it).base());
                    found = true;
                    break;
                }
            }
            if (!found) return;
            std::shared_ptr<const List> n = std::move(next);
            if (list_.compare_exchange_weak(cur, n)) return;
        }
    }
    template <class T, class R>
    void Remove(T* target, R (T::*method)(Args...)) {
        Remove(DelegateType::Bind(target, method));
    }
    void Remove(void (*fn)(Args...)) { Remove(DelegateType::Bind(fn)); }

    void Invoke(Args... a) const {
        auto snapshot = list_.load();
        for (auto& h : *snapshot) h(a...);
    }
    void operator()(Args... a) const { Invoke(a...); }
    // Raises only the handlers bound to an object; free functions are skipped.
    void InvokeBound(Args... a) const {
        auto snapshot = list_.load();
        for (auto& h : *snapshot)
            if (h.target()) h(a...);
    }
    bool empty() const { return list_.load()->empty(); }
    size_t count() const { return list_.load()->size(); }
    void Clear() { list_.store(std::make_shared<const List>()); }

private:
    detail::AtomicSharedPtr<const List> list_;
};

}  // namespace engine
