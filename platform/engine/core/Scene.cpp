/*
 * Keeps a scene's objects and its roots in two ordered lists, with each object storing its index
 * in both. Removal only blanks a slot and sets a flag; objects() and roots() squeeze the blanks
 * out on the next read and renumber what moved. A slot index therefore holds only until the next
 * such read.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Scene::~Scene() = default;

void Scene::AddRoot(GameObject* g) {
    g->rootSlot_ = static_cast<int>(roots_.size());
    roots_.push_back(g);
}

void Scene::RemoveRoot(GameObject* g) {
    const int slot = g->rootSlot_;
    // Checks that the slot really holds g, so removing an object that is not a root here does
    // nothing.
    if (slot < 0 || static_cast<size_t>(slot) >= roots_.size() || roots_[static_cast<size_t>(slot)] != g) return;
    roots_[static_cast<size_t>(slot)] = nullptr;
    g->rootSlot_ = -1;
    rootHoles_ = true;
}

void Scene::AddObject(std::unique_ptr<GameObject> g) {
    g->sceneSlot_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(g));
}

std::unique_ptr<GameObject> Scene::TakeObject(GameObject* g) {
    const int slot = g->sceneSlot_;
    if (slot < 0 || static_cast<size_t>(slot) >= objects_.size() || objects_[static_cast<size_t>(slot)].get() != g)
        return nullptr;
    g->sceneSlot_ = -1;
    objectHoles_ = true;
    // Moving out of the unique_ptr leaves null in the slot, which is the hole objects() looks for.
    return std::move(objects_[static_cast<size_t>(slot)]);
}

const std::vector<std::unique_ptr<GameObject>>& Scene::objects() const {
    if (objectHoles_) {
        size_t w = 0;
        for (size_t r = 0; r < objects_.size(); ++r) {
            if (!objects_[r]) continue;
            // The slot is written before the move, which empties objects_[r]. From [A, null, C], C
            // gets slot 1, moves to index 1, and the list shrinks to 2.
            objects_[r]->sceneSlot_ = static_cast<int>(w);
            if (w != r) objects_[w] = std::move(objects_[r]);
            ++w;
        }
        objects_.resize(w);
        objectHoles_ = false;
    }
    return objects_;
}

const std::vector<GameObject*>& Scene::roots() const {
    if (rootHoles_) {
        size_t w = 0;
        for (size_t r = 0; r < roots_.size(); ++r) {
            if (!roots_[r]) continue;
            roots_[r]->rootSlot_ = static_cast<int>(w);
            roots_[w++] = roots_[r];
        }
        roots_.resize(w);
        rootHoles_ = false;
    }
    return roots_;
}

void Scene::Clear() {
    objects_.clear();
    roots_.clear();
    objectHoles_ = rootHoles_ = false;
}

GameObject* Scene::FindPath(const std::string& path) const {
    std::string_view p = path;
    auto slash = p.find('/');
    // Without a slash, substr takes the whole path. For "A/B/C" this is "A", and "B/C" is looked
    // up below that root.
    std::string_view first = p.substr(0, slash);
    for (GameObject* r : roots()) {
        if (r->name() != first || r->IsDestroyRequested()) continue;
        if (slash == std::string_view::npos) return r;
        // A root of the right name that lacks the rest of the path does not end the search, since
        // root names may repeat.
        if (Transform* t = r->transform()->Find(p.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

}  // namespace engine
