#pragma once
// Components: the game's behaviour lives in subclasses of Component.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>

#include "engine/core/ComponentPool.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component();
    ~Component() override;

    // Components come from the component pool (by size), so those of one kind sit together.
    static void* operator new(std::size_t size) { return detail::AllocateComponent(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::FreeComponent(p, size); }
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;  // inline below: the physics reads it per body, collider and wheel per step
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Delayed calls keyed by the method's name. They keep firing while the object is inactive
    // and the component disabled; destroying the object drops them.
    void Invoke(std::string_view methodName, float seconds, std::function<void()> fn);
    void InvokeRepeating(std::string_view methodName, float seconds, float rate, std::function<void()> fn);
    void CancelInvoke(std::string_view methodName);
    void CancelInvoke();
    bool IsInvoking(std::string_view methodName) const;
    bool IsInvoking() const;

    // Timed sequences. The first segment runs inside this call.
    CoroutineHandle StartCoroutine(Coroutine co);
    void StopCoroutine(const CoroutineHandle& h);
    void StopAllCoroutines();

    // Callbacks. Only overridden per-frame callbacks cost anything: the base versions mark
    // themselves unused and the engine drops the component from that list.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contact callbacks: the base versions, likewise, mark themselves unused, and contacts stop reaching
    // the component for that callback (an override must not call the base version).
    virtual void OnTriggerEnter(Collider*);
    virtual void OnTriggerStay(Collider*);
    virtual void OnTriggerExit(Collider*);
    virtual void OnCollisionEnter(const Collision&);
    virtual void OnCollisionStay(const Collision&);
    virtual void OnCollisionExit(const Collision&);
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}
    // Each frame of an enabled Animator on the same object, once per layer (goals set here are recorded).
    virtual void OnAnimatorIK(int /*layerIndex*/) {}

    // The registered type name (content and scene dumps).
    virtual const char* TypeName() const { return "Component"; }

    static constexpr std::uint8_t kUpdateBit = 1, kFixedUpdateBit = 2, kLateUpdateBit = 4;

    // One bit per contact callback, in the order of ContactEventType.
    static constexpr std::uint8_t kTriggerEnterBit = 1, kTriggerStayBit = 2, kTriggerExitBit = 4,
                                  kCollisionEnterBit = 8, kCollisionStayBit = 16, kCollisionExitBit = 32,
                                  kAllContactBits = 63;
    // False once the base version of that callback has run: the component does not implement it.
    bool UsesContact(std::uint8_t bit) const { return !(contactUnused_ & bit); }

private:
    friend class Engine;
    friend class CallbackLists;
    friend class CoroutineScheduler;
    friend class DelayedCalls;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    std::uint8_t unused_ = 0;
    std::uint8_t contactUnused_ = 0;  // contact callbacks whose base version ran
    std::uint8_t pendingLists_ = 0;  // lists to join at Start
    int listIndex_[3] = {-1, -1, -1};
    std::uint64_t listSeq_ = 0;  // enable order, for joining at Start
    // Live coroutines and pending delayed calls it owns: stopping or cancelling none costs nothing.
    std::uint32_t coroutineCount_ = 0;
    std::uint32_t invokeCount_ = 0;
};

using Behaviour = Component;

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
inline Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
template <class F>
void GameObject::EachContactListener(std::uint8_t bit, F&& f) const {
    if (!(contactListeners_ & bit)) return;
    bool any = false;
    for (auto& c : components_)
        if (c->UsesContact(bit)) {
            any = true;
            f(c.get());
        }
    if (!any) contactListeners_ &= static_cast<std::uint8_t>(~bit);
}
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}
}  // namespace engine
