#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneWrites.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    // Creates an active object at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    static GameObject* Create(std::string name, Scene* scene);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l) {
        layer_ = l;
        SceneWrites::Note();
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* p = c.get();
        Attach(std::move(c));
        return p;
    }
    Component* AddComponent(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Calls f with each component that implements contact callback `bit` (Component's contact bits), in
    // component order. Once a call finds none, the object remembers it until a component is attached, and
    // a contact of an object nobody listens on costs one test.
    template <class F>
    void EachContactListener(std::uint8_t bit, F&& f) const;
    // Counts components attached to any object. An object whose components implement none of a contact
    // callback keeps it so while this stands: a component's unused callbacks stay unused, and removing one
    // gives no new listener.
    static std::uint64_t ListenerEpoch() { return listenerEpoch_.load(std::memory_order_relaxed); }

    // Lookups over the loaded scenes (active objects only, as the engine's own Find).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // "Canvas/Panel/Button" from the scene root.
    std::string Path() const;
    std::vector<GameObject*> ChildObjects() const;
    GameObject* ParentObject() const;

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    GameObject(std::string name, Scene* scene);
    Component* Attach(std::unique_ptr<Component> c);
    void CollectHierarchy(std::vector<GameObject*>& out) const;

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    int sceneSlot_ = -1;  // in scene_'s object list
    int rootSlot_ = -1;   // in scene_'s root list while a root
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool everActivated_ = false;
    mutable std::uint8_t contactListeners_ = 0xFF;  // clear: no component implements that contact callback
    inline static std::atomic<std::uint64_t> listenerEpoch_{1};  // engines may live on several threads
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

namespace engine {
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* p = GetComponent<T>()) return p;
    for (GameObject* child : ChildObjects()) {
        if (auto* p = child->GetComponentInChildren<T>(includeInactive)) return p;
    }
    return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<GameObject*> all;
    CollectHierarchy(all);
    for (GameObject* g : all) {
        if (!includeInactive && !g->activeInHierarchy()) continue;
        for (T* p : g->GetComponents<T>()) out.push_back(p);
    }
    return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (auto* p = g->GetComponent<T>()) return p;
    return nullptr;
}
}  // namespace engine
