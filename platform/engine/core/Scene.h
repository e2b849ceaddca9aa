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

    std::vector<GameObject*> GetRootGameObjects() const { return roots(); }
    // In creation order (objects moved in from another scene at the end).
    const std::vector<std::unique_ptr<GameObject>>& objects() const;
    // By path "A/B/C" from a root, or a root's name; inactive objects included.
    GameObject* FindPath(const std::string& path) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class SceneManager;
    // Each object knows its slot in both lists, so taking one out is O(1): it leaves a hole that the
    // next read of the list closes, keeping the order.
    void AddRoot(GameObject* g);
    void RemoveRoot(GameObject* g);
    void AddObject(std::unique_ptr<GameObject> g);
    std::unique_ptr<GameObject> TakeObject(GameObject* g);
    const std::vector<GameObject*>& roots() const;
    void Clear();

    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    mutable std::vector<std::unique_ptr<GameObject>> objects_;
    mutable std::vector<GameObject*> roots_;
    mutable bool objectHoles_ = false;
    mutable bool rootHoles_ = false;
};

// What the scene events carry: the scene itself may be gone by the time a handler keeps it.
struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

}  // namespace engine
