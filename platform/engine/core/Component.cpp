/*
 * Gives components their default callbacks and passes timing, coroutine and destruction requests
 * on to the current Engine. The component itself keeps only its flags and counters; the engine
 * does the work, with the component passed along as owner where one is needed. The default
 * callbacks are how the engine learns what a subclass does not override.
 */
#include "engine/core/Component.h"

#include "engine/core/CallbackLists.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

// Running at all shows that the callback is not overridden, so the component leaves that list
// after one call. An override that calls the base version drops out just the same.
void Component::Update() { CallbackLists::Unused(this, CallbackLists::kUpdate); }
void Component::FixedUpdate() { CallbackLists::Unused(this, CallbackLists::kFixed); }
void Component::LateUpdate() { CallbackLists::Unused(this, CallbackLists::kLate); }

// The bit is never cleared here, and GameObject::EachContactListener passes over the component for
// that callback from then on.
void Component::OnTriggerEnter(Collider*) { contactUnused_ |= kTriggerEnterBit; }
void Component::OnTriggerStay(Collider*) { contactUnused_ |= kTriggerStayBit; }
void Component::OnTriggerExit(Collider*) { contactUnused_ |= kTriggerExitBit; }
void Component::OnCollisionEnter(const Collision&) { contactUnused_ |= kCollisionEnterBit; }
void Component::OnCollisionStay(const Collision&) { contactUnused_ |= kCollisionStayBit; }
void Component::OnCollisionExit(const Collision&) { contactUnused_ |= kCollisionExitBit; }

const std::string& Component::tag() const {
    // Gives the returned reference something lasting to refer to when there is no object.
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->CompareTag(t); }

void Component::set_enabled(bool e) {
    // Setting the same value again must not reach the engine, which is told of real changes only.
    if (enabled_ == e) return;
    // Stored before the engine is told, so isActiveAndEnabled already gives the new answer during
    // that call.
    enabled_ = e;
    Engine::Current().OnEnabledChanged(this, e);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::Invoke(std::string_view methodName, float seconds, std::function<void()> fn) {
    // The negative rate stands where InvokeRepeating passes its interval.
    Engine::Current().Invoke(this, methodName, seconds, -1.0f, std::move(fn));
}

void Component::InvokeRepeating(std::string_view methodName, float seconds, float rate, std::function<void()> fn) {
    Engine::Current().Invoke(this, methodName, seconds, rate, std::move(fn));
}

void Component::CancelInvoke(std::string_view methodName) { Engine::Current().CancelInvoke(this, methodName, false); }
void Component::CancelInvoke() { Engine::Current().CancelInvoke(this, "", true); }
bool Component::IsInvoking(std::string_view methodName) const {
    return Engine::Current().IsInvoking(this, methodName, false);
}
bool Component::IsInvoking() const { return Engine::Current().IsInvoking(this, "", true); }

CoroutineHandle Component::StartCoroutine(Coroutine co) { return Engine::Current().StartCoroutine(this, std::move(co)); }
void Component::StopCoroutine(const CoroutineHandle& h) { Engine::Current().StopCoroutine(h); }
void Component::StopAllCoroutines() { Engine::Current().StopAllCoroutines(this); }

void Destroy(Object* obj, float delay) { Engine::Current().Destroy(obj, delay); }
void DestroyImmediate(Object* obj) { Engine::Current().DestroyImmediate(obj); }
void DontDestroyOnLoad(GameObject* go) { Engine::Current().DontDestroyOnLoad(go); }

}  // namespace engine
