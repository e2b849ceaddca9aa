#pragma once
// Base of every scene object and component, and the weak handle code holds them by.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and the handles to it; the object clears it when it is destroyed.
struct Anchor {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    virtual void set_name(std::string n) { name_ = std::move(n); }
    std::int64_t GetInstanceID() const { return id_; }

    // True once Destroy was requested (the object lives on until the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

protected:
    friend class Engine;
    friend class Scene;
    void MarkDestroyRequested() { destroyRequested_ = true; }
    std::string name_;

private:
    std::shared_ptr<detail::Anchor> anchor_;
    std::int64_t id_;
    bool destroyRequested_ = false;
};

// Weak handle to a scene object or component: reads as none once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : anchor_(o.anchor_), ptr_(o.ptr_) {}

    void reset(T* p = nullptr) {
        ptr_ = p;
        anchor_ = p ? static_cast<const Object*>(p)->anchor() : nullptr;
    }
    T* get() const { return (anchor_ && anchor_->object) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // Cast to a derived or related type; none when the target is not of that type.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::Anchor> anchor_;
    T* ptr_ = nullptr;
};

// "Is set" test that treats a destroyed object as none.
template <class T>
bool IsAlive(const Ref<T>& r) {
    return r.get() != nullptr;
}

}  // namespace engine
