#pragma once
// Scenes and prefabs as JSON files under content/. An object node:
//   {"name": "Canvas", "tag": "...", "layer": "UI", "active": true,
//    "position": [x,y,z], "rotation": [euler degrees], "scale": [x,y,z],
//    "components": [{"type": "Slider", "enabled": true, <field>: <value>, ...}],
//    "children": [ ...object nodes... ]}
// or a prefab instance {"prefab": "Prefabs/Name", "name": ..., "position": ..., "active": ...}.
// Object references are paths from the scene root ("Canvas/Panel/Bar"); inside a prefab,
// from the prefab's root ("." is the root itself).
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;
class Transform;

// Tags and layers of the project (content/settings/project.json).
class LayerMask {
public:
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string> names);
    static void SetLayers(const std::map<int, std::string>& layers);
};

class Content {
public:
    // Root folder holding scenes/, prefabs/ and settings/.
    static void SetRoot(const std::string& dir);
    static const std::string& Root();
    // Reads settings/project.json: layers and the build list. Errors name the file.
    static bool LoadProject(std::string* error);
    // A populator that builds the scene from scenes/<file>.
    static ScenePopulator SceneFile(const std::string& relativePath);
    // Builds objects from a parsed scene document into `scene`.
    static bool BuildScene(const nlohmann::json& doc, const std::string& file, std::string* error);
};

class Prefab {
public:
    const std::string& path() const { return path_; }
    const nlohmann::json& node() const { return node_; }

private:
    friend class Resources;
    std::string path_;
    nlohmann::json node_;
};

class Resources {
public:
    // "Prefabs/PolicyPanel" → prefabs/Prefabs/PolicyPanel.json; none (and an error logged) if absent or
    // broken. The path must stay inside the content folder (no "..", no absolute path, no link leading out).
    static std::shared_ptr<Prefab> Load(const std::string& path);
    // As Load, but none comes with *error saying why instead of a log line.
    static std::shared_ptr<Prefab> Load(const std::string& path, std::string* error);
    static void ClearCache();
};

// Instantiated prefabs get Awake/OnEnable at once when they end up active.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

}  // namespace engine
