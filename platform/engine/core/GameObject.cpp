/*
 * Builds named objects around a Transform, hands them to a scene that owns them, and answers
 * lookups by name, path or tag. Parent and child links live in the Transforms, so active state,
 * paths and hierarchy walks all go through them. Creation, activation and attaching components
 * change local state first and then notify the current Engine, which must exist by then. Lookups
 * cover the engine's loaded scenes and return only objects active in the hierarchy.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/ui/UI.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : scene_(scene) {
    // The Transform is wired by hand rather than through Attach, so the engine gets no
    // OnComponentAttached for it; awoken_ is set here instead. Being pushed first, it starts at
    // the front of components_.
    name_ = std::move(name);
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->awoken_ = true;
    t->unused_ = Component::kUpdateBit | Component::kFixedUpdateBit | Component::kLateUpdateBit;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Create(std::move(name), Engine::Current().targetScene());
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    auto g = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject* p = g.get();
    scene->AddObject(std::move(g));
    scene->AddRoot(p);
    // During construction the callbacks wait for EndConstruction.
    if (!Engine::Current().constructing()) Engine::Current().OnActiveChanged(p, true);
    return p;
}

bool GameObject::activeInHierarchy() const {
    // One inactive ancestor is enough: with A inactive, A/B/C reports false for C even if B and C
    // have activeSelf_ set.
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
    activeSelf_ = value;
    // The flag is already stored, so a change under an inactive parent is remembered, but the
    // effective state stays false and nothing is announced.
    if (!parentActive || Engine::Current().constructing() || IsDestroyRequested()) return;
    // A panel (a direct child of a canvas, or an object marked as a screen) shown or hidden is part
    // of the game's story.
    const GameObject* parent = ParentObject();
    if ((parent && parent->GetComponent<Canvas>()) || GetComponent<UIScreen>())
        trace::Emit("ui", {{"panel", Path()}, {"state", value ? "shown" : "hidden"}});
    Engine::Current().OnActiveChanged(this, value);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* p = c.get();
    p->gameObject_ = this;
    contactListeners_ = 0xFF;  // until its first contacts show which callbacks it implements
    listenerEpoch_.fetch_add(1, std::memory_order_relaxed);
    // The component joins the list before the engine hears of it, so code run by that call can
    // already find it; p stays valid because only ownership moves.
    components_.push_back(std::move(c));
    Engine::Current().OnComponentAttached(p);
    return p;
}

void GameObject::CollectHierarchy(std::vector<GameObject*>& out) const {
    // Pre-order: each object precedes its descendants. Results are appended, so existing entries
    // in out remain.
    out.push_back(const_cast<GameObject*>(this));
    for (Transform* c : transform_->children()) c->gameObject()->CollectHierarchy(out);
}

std::vector<GameObject*> GameObject::ChildObjects() const {
    std::vector<GameObject*> out;
    for (Transform* c : transform_->children()) out.push_back(c->gameObject());
    return out;
}

GameObject* GameObject::ParentObject() const {
    return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

std::string GameObject::Path() const {
    std::string p = name_;
    // Climbs to the root, prepending names: "C" becomes "B/C", then "A/B/C".
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
}

namespace {
GameObject* FindIn(Scene* s, std::string_view nameOrPath) {
    if (!s) return nullptr;
    // Any slash selects path lookup, so "/Door" is searched as the path "Door", not by the name
    // scan below.
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        GameObject* g = s->FindPath(std::string(path));
        return (g && g->activeInHierarchy()) ? g : nullptr;
    }
    // Matches at any depth; among duplicates, the first in the scene's object order wins.
    for (auto& g : s->objects())
        if (g->name() == nameOrPath && !g->IsDestroyRequested() && g->activeInHierarchy()) return g.get();
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    for (Scene* s : Engine::Current().loadedScenes())
        if (auto* g = FindIn(s, nameOrPath)) return g;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : Engine::Current().loadedScenes())
        for (auto& g : s->objects())
            if (g->tag_ == tag && !g->IsDestroyRequested() && g->activeInHierarchy()) out.push_back(g.get());
    return out;
}

}  // namespace engine

namespace engine {
Component* GameObject::AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
}  // namespace engine
