#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }

    std::vector<GameObject*> GetRootGameObjects() const { return roots_; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // By path "A/B/C" from a root, or a root's name; inactive objects included.
    GameObject* FindPath(const std::string& path) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class SceneManager;
    void AddRoot(GameObject* g);
    void RemoveRoot(GameObject* g);

    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

// What the scene events carry: the scene itself may be gone by the time a handler keeps it.
struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

}  // namespace engine
