#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Scene::~Scene() = default;

void Scene::AddRoot(GameObject* g) { roots_.push_back(g); }

void Scene::RemoveRoot(GameObject* g) { std::erase(roots_, g); }

GameObject* Scene::FindPath(const std::string& path) const {
    std::string_view p = path;
    auto slash = p.find('/');
    std::string_view first = p.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name() != first || r->IsDestroyRequested()) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform()->Find(p.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

}  // namespace engine
