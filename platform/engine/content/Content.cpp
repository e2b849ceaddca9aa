/*
 * Turns scene and prefab JSON into live game objects, and keeps the layer names and the cache of
 * parsed prefabs. Builder walks the node tree depth first, making an object, its components, its
 * header values and then its children. A node with "prefab" goes through Resources::Load and the
 * inner Instantiate, which runs a Builder of its own and so recurses. Work queued in the
 * LoadContext waits for RunDeferred, after the walk, when the objects it refers to exist. Failures
 * travel up as false or null with the reason in *error. Root folder, layers and cache are shared
 * by the whole process, the nesting record by one thread.
 */
#include "engine/content/Content.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

std::string& RootDir() {
    static std::string r = "content";
    return r;
}

std::map<int, std::string>& Layers() {
    static std::map<int, std::string> l = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"},
                                           {4, "Water"},   {5, "UI"}};
    return l;
}

std::map<std::string, std::shared_ptr<Prefab>>& PrefabCache() {
    static std::map<std::string, std::shared_ptr<Prefab>> c;
    return c;
}

// Objects inside one another, across prefab instances too: far deeper than any scene we build, shallow
// enough that the recursive walks of a hierarchy (activation, destruction, dumps) stay within the stack.
constexpr int kMaxObjectDepth = 100;

// The prefabs being instantiated, outermost first, and how deep the objects being built are: a prefab
// that instantiates itself, directly or through others, would otherwise recurse until the stack runs out.
struct Nesting {
    std::vector<std::string> prefabs;
    int depth = 0;
};
Nesting& CurrentNesting() {
    // Kept outside LoadContext because a prefab instance gets a fresh context, while depth and
    // chain must carry across instances.
    static thread_local Nesting n;
    return n;
}

// RELATIVE (a scene or prefab path from content) as a file under Root()/FOLDER, or empty with *why set
// when it would leave the content folder: absolute paths, "..", or a symbolic link that points outside.
std::string ContentFile(const std::string& folder, const std::string& relative, const std::string& suffix,
                        std::string* why) {
    namespace fs = std::filesystem;
    const fs::path rel(relative);
    // Whole path parts are compared, so "a..b" passes, while "a/../b" is refused although it would
    // end up inside.
    const bool climbs =
        std::any_of(rel.begin(), rel.end(), [](const fs::path& part) { return part == ".."; });
    if (relative.empty() || rel.is_absolute() || climbs) {
        *why = "'" + relative + "' is not a path inside the content folder";
        return {};
    }
    const fs::path file = fs::path(Content::Root()) / folder / (relative + suffix);
    std::error_code ec;
    const fs::path realBase = fs::weakly_canonical(Content::Root(), ec);
    // weakly_canonical resolves links in the part of the path that exists and accepts a missing
    // tail, so an absent file gets past here and is reported by the reader that opens it.
    const fs::path realFile = ec ? fs::path() : fs::weakly_canonical(file, ec);
    if (!ec) {
        // Compared part by part, not as text: with the root at /game/content, the file
        // /game/content2/a.json stops matching at "content", so b is not at the end and the path
        // is refused.
        auto [b, f] = std::mismatch(realBase.begin(), realBase.end(), realFile.begin(), realFile.end());
        if (b != realBase.end()) {
            *why = "'" + relative + "' leads outside the content folder (to " + realFile.string() + ")";
            return {};
        }
    }
    return file.string();
}

// State for one scene document or one prefab. The error pointer must not be null, since failures
// are written through it. The methods stop at the first failure and leave the objects made so far
// to the caller.
struct Builder {
    LoadContext& ctx;
    std::string* error;
    std::vector<GameObject*> tops;  // top-level objects made, for clean-up of a broken prefab

    bool Fail(const std::string& what) {
        *error = ctx.Where() + ": " + what;
        return false;
    }

    bool ApplyTransform(const nlohmann::json& node, GameObject* go) {
        Transform* t = go->transform();
        // Set before the read, so that an error found while reading the value can name the field.
        ctx.field = "position";
        if (node.contains("position")) {
            Vector3 p;
            if (!FieldTraits<Vector3>::Read(node["position"], p, ctx, error)) return false;
            t->set_localPosition(p);
        }
        ctx.field = "rotation";
        if (node.contains("rotation")) {
            Quaternion q;
            if (!FieldTraits<Quaternion>::Read(node["rotation"], q, ctx, error)) return false;
            t->set_localRotation(q);
        }
        ctx.field = "scale";
        if (node.contains("scale")) {
            Vector3 s;
            if (!FieldTraits<Vector3>::Read(node["scale"], s, ctx, error)) return false;
            t->set_localScale(s);
        }
        ctx.field.clear();
        return true;
    }

    // Runs after the object or prefab instance exists, so on an instance node these values
    // override those of the prefab's root, and absent keys keep them.
    bool ApplyHeader(const nlohmann::json& node, GameObject* go) {
        if (node.contains("tag")) {
            if (!node["tag"].is_string()) return Fail("\"tag\" must be a string");
            go->set_tag(node["tag"].get<std::string>());
        }
        if (node.contains("layer")) {
            const auto& l = node["layer"];
            // Range-checked at 64 bits before narrowing: 4294967299 would become 3 as an int, but
            // here it fails n <= 31 and gives -1. A number written 5.0 is not an integer to the
            // library and is refused too.
            const std::int64_t n =
                l.is_number_integer() ? l.get<std::int64_t>() : -1;  // huge unsigned wraps negative
            int layer = l.is_number_integer() ? (n >= 0 && n <= 31 ? static_cast<int>(n) : -1)
                        : l.is_string()       ? LayerMask::NameToLayer(l.get<std::string>())
                                              : -1;
            // Also catches a name whose number is out of range, because LayerMask::SetLayers does
            // not check its numbers.
            if (layer < 0 || layer > 31) return Fail("unknown layer " + l.dump());
            go->set_layer(layer);
        }
        if (node.contains("active")) {
            if (!node["active"].is_boolean()) return Fail("\"active\" must be true or false");
            go->SetActive(node["active"].get<bool>());
        }
        return ApplyTransform(node, go);
    }

    bool AddComponents(const nlohmann::json& node, GameObject* go) {
        if (!node.contains("components")) return true;
        if (!node["components"].is_array()) return Fail("\"components\" must be an array");
        for (const auto& c : node["components"]) {
            ctx.field.clear();
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return Fail("a component needs a \"type\"");
            std::string type = c["type"].get<std::string>();
            const TypeInfo* info = ComponentRegistry::Instance().Find(type);
            if (!info || !info->create) return Fail("unknown component type '" + type + "'");
            Component* comp = go->AddComponent(info->create());
            // nlohmann::json keeps object keys sorted, so fields are set in alphabetical order,
            // not in the order of the file: "max", then "min", then "value". A setter cannot count
            // on the written order.
            for (auto& [key, value] : c.items()) {
                if (key == "type") continue;
                ctx.field = key;
                if (key == "enabled") {
                    if (!value.is_boolean()) return Fail("\"enabled\" must be true or false");
                    comp->set_enabled(value.get<bool>());
                    continue;
                }
                const FieldSetter* f = info->FindField(key);
                if (!f) return Fail("unknown field of " + type);
                if (!(*f)(comp, value, ctx, error)) return false;
            }
            ctx.field.clear();
        }
        return true;
    }

    GameObject* Build(const nlohmann::json& node, Transform* parent, const std::string& parentPath);
};

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent, const std::string& name,
                        std::string* error);

GameObject* Builder::Build(const nlohmann::json& node, Transform* parent, const std::string& parentPath) {
    if (!node.is_object()) {
        Fail("an object node must be a JSON object");
        return nullptr;
    }
    // Checked first because node.value() below throws on a name of another type.
    if (node.contains("name") && !node["name"].is_string()) {
        Fail("\"name\" must be a string, not " + node["name"].dump());
        return nullptr;
    }
    std::string name = node.value("name", std::string("GameObject"));
    // An unnamed instance, in messages, by its prefab's file name (the name its root usually has).
    if (!node.contains("name") && node.contains("prefab") && node["prefab"].is_string())
        name = std::filesystem::path(node["prefab"].get<std::string>()).filename().string();
    // Under "Canvas/Panel" a node named "Bar" gets "Canvas/Panel/Bar". An empty parentPath marks a
    // top-level node; a prefab's root starts from one too, even when it has a parent.
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::string savedPath = ctx.objectPath;
    ctx.objectPath = path;
    Nesting& nesting = CurrentNesting();
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(++d) {}
        ~Level() { --depth; }
    } level(nesting.depth);
    // An instance node and its prefab's root are one object but two Build calls, so they take two
    // levels: for an instance at the top of a scene, 1 and 2. Level 100 is accepted, 101 refused.
    if (nesting.depth > kMaxObjectDepth) {
        Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    GameObject* go = nullptr;
    if (node.contains("prefab")) {
        if (!node["prefab"].is_string()) {
            Fail("\"prefab\" must be a path");
            return nullptr;
        }
        const std::string prefabPath = node["prefab"].get<std::string>();
        // With A holding B and B holding A, the chain is A, B when A comes up again, and the
        // message shows "A -> B -> A". A prefab used twice side by side passes, since Instantiate
        // takes it off the chain when done.
        if (std::find(nesting.prefabs.begin(), nesting.prefabs.end(), prefabPath) != nesting.prefabs.end()) {
            std::string chain;
            for (const std::string& p : nesting.prefabs) chain += p + " -> ";
            Fail("prefab '" + prefabPath + "' instantiates itself (" + chain + prefabPath + ")");
            return nullptr;
        }
        std::string why;
        auto prefab = Resources::Load(prefabPath, &why);
        if (!prefab) {
            Fail("prefab '" + prefabPath + "' could not be loaded: " + why);
            return nullptr;
        }
        // Without a name in the node, the empty string makes Instantiate keep the prefab root's
        // own name. A failed Instantiate has already destroyed what it built, so nothing goes into
        // tops.
        go = Instantiate(prefab, parent, node.contains("name") ? name : "", &why);
        if (!go) {
            Fail("prefab '" + prefabPath + "': " + why);
            return nullptr;
        }
        if (parentPath.empty()) tops.push_back(go);
    } else {
        go = GameObject::Create(name);
        if (parentPath.empty()) tops.push_back(go);
        if (parent) go->transform()->SetParent(parent, false);
        if (!AddComponents(node, go)) return nullptr;
    }
    if (!ApplyHeader(node, go)) return nullptr;
    if (node.contains("children")) {
        if (!node["children"].is_array()) {
            Fail("\"children\" must be an array");
            return nullptr;
        }
        // Children of an instance node are added to those the prefab brought.
        for (const auto& child : node["children"])
            if (!Build(child, go->transform(), path)) return nullptr;
    }
    // Put back on success alone; after a failure the path stays at the node that broke, for
    // messages still to be made from ctx.
    ctx.objectPath = savedPath;
    return go;
}

// Runs once the tree is complete, so a reference may point to an object that comes later in the
// file. The failing call has to fill *error itself.
bool RunDeferred(LoadContext& ctx, std::string* error) {
    for (auto& d : ctx.deferred)
        if (!d(error)) return false;
    ctx.deferred.clear();
    return true;
}

// Builds a prefab's objects; the caller owns the construction bracket.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent, const std::string& name,
                        std::string* error) {
    LoadContext ctx;
    ctx.file = "prefabs/" + prefab->path() + ".json";
    std::vector<std::string>& chain = CurrentNesting().prefabs;
    chain.push_back(prefab->path());
    // Pops on return and on exception alike; an entry left behind would make the next use of this
    // prefab look like a cycle.
    struct Leave {
        std::vector<std::string>& chain;
        ~Leave() { chain.pop_back(); }
    } leave{chain};
    GameObject* root = nullptr;
    // Captures root by reference, since it is null until Build returns: a lookup made during the
    // build finds nothing, so lookups have to wait for RunDeferred. "Panel/Bar" is then searched
    // from the root.
    ctx.resolve = [&root](const std::string& path) -> GameObject* {
        if (!root) return nullptr;
        if (path == "." || path.empty()) return root;
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    Builder b{ctx, error, {}};
    bool ok = false;
    try {
        root = b.Build(prefab->node(), parent, "");
        // Also false when the tree was built but a deferred call failed, so a prefab with a broken
        // reference is torn down as well.
        ok = root && RunDeferred(ctx, error);
    } catch (const nlohmann::json::exception& e) {
        // A value of a type no check above expected: still a bad value, reported where it is.
        *error = ctx.Where() + ": " + e.what();
    }
    if (!ok) {
        for (GameObject* g : b.tops) Engine::Current().DestroyImmediate(g);
        return nullptr;
    }
    if (!name.empty()) root->set_name(name);
    return root;
}

}  // namespace

// ---------------------------------------------------------------- layers

int LayerMask::NameToLayer(const std::string& name) {
    // The map is ordered by number, so of two layers with the same name the lower one is found.
    for (auto& [i, n] : Layers())
        if (n == name) return i;
    return -1;
}
std::string LayerMask::LayerToName(int layer) {
    auto it = Layers().find(layer);
    return it == Layers().end() ? "" : it->second;
}
int LayerMask::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    // Unknown names add nothing to the mask. With the default layers, {"Default", "UI"} sets bits
    // 0 and 5, giving 33.
    for (auto& n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}
void LayerMask::SetLayers(const std::map<int, std::string>& layers) {
    // Merges into the table: {5: "HUD"} renames layer 5 and leaves the others as they were.
    for (auto& [i, n] : layers) Layers()[i] = n;
}

// ---------------------------------------------------------------- content

void Content::SetRoot(const std::string& dir) {
    RootDir() = dir;
    // Prefabs are cached by their path relative to the root, so under a new root the same key
    // means another file.
    Resources::ClearCache();
}
const std::string& Content::Root() { return RootDir(); }

bool Content::LoadProject(std::string* error) {
    std::string path = Root() + "/settings/project.json";
    nlohmann::json doc;
    if (!ReadJsonFile(path, &doc, error)) return false;
    if (doc.contains("layers")) {
        if (!doc["layers"].is_object()) {
            *error = path + ": \"layers\" must map layer numbers to names";
            return false;
        }
        // Collected apart, so a bad entry leaves the current layers as they are. Errors in the
        // build list come later, when the new layers are already set.
        std::map<int, std::string> layers;
        for (auto& [k, v] : doc["layers"].items()) {
            int idx = -1;
            // stoi throws on a key such as "x" or one too big for an int; idx then stays at -1 and
            // the range test reports it.
            try {
                idx = std::stoi(k);
            } catch (...) {
            }
            if (idx < 0 || idx > 31 || !v.is_string()) {
                *error = path + ": layer '" + k + "' must be a number 0..31 with a name";
                return false;
            }
            layers[idx] = v.get<std::string>();
        }
        LayerMask::SetLayers(layers);
    }
    if (!doc.contains("buildList") || !doc["buildList"].is_array()) {
        *error = path + ": \"buildList\" (array of {name, file}) is missing";
        return false;
    }
    std::vector<SceneEntry> build;
    for (auto& e : doc["buildList"]) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
            !e["file"].is_string()) {
            *error = path + ": every build list entry needs \"name\" and \"file\"";
            return false;
        }
        // SceneFile opens nothing yet: a missing or broken scene shows up when its populator runs.
        build.push_back({e["name"].get<std::string>(), SceneFile(e["file"].get<std::string>())});
    }
    SceneManager::SetBuildList(std::move(build));
    return true;
}

ScenePopulator Content::SceneFile(const std::string& relativePath) {
    // The path is copied because the closure outlives this call. Root() is read when the populator
    // runs, so a SetRoot in between takes effect.
    return [relativePath](Scene&, std::string* error) {
        const std::string path = ContentFile("scenes", relativePath, "", error);
        if (path.empty()) {
            *error = "scenes/" + relativePath + ": " + *error;
            return false;
        }
        nlohmann::json doc;
        if (!ReadJsonFile(path, &doc, error)) return false;
        return BuildScene(doc, "scenes/" + relativePath, error);
    };
}

bool Content::BuildScene(const nlohmann::json& doc, const std::string& file, std::string* error) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        *error = file + ": a scene needs an \"objects\" array";
        return false;
    }
    // References are looked up from the root of the current engine's target scene, so that scene
    // must be set before the call.
    Scene* scene = Engine::Current().targetScene();
    LoadContext ctx;
    ctx.file = file;
    ctx.resolve = [scene](const std::string& path) { return scene->FindPath(path); };
    Builder b{ctx, error, {}};
    try {
        for (auto& node : doc["objects"])
            if (!b.Build(node, nullptr, "")) return false;
        return RunDeferred(ctx, error);
    } catch (const nlohmann::json::exception& e) {
        *error = ctx.Where() + ": " + e.what();
        return false;
    }
}

std::shared_ptr<Prefab> Resources::Load(const std::string& path) {
    std::string error;
    auto p = Load(path, &error);
    if (!p) Debug::LogError("Resources.Load(\"" + path + "\"): " + error);
    return p;
}

std::shared_ptr<Prefab> Resources::Load(const std::string& path, std::string* error) {
    auto& cache = PrefabCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::string file = ContentFile("prefabs", path, ".json", error);
    if (file.empty()) return nullptr;
    nlohmann::json doc;
    if (!ReadJsonFile(file, &doc, error)) return nullptr;
    auto p = std::make_shared<Prefab>();
    p->path_ = path;
    p->node_ = std::move(doc);
    // Stored after a successful read, so a failed load is tried afresh next time. Later callers
    // share this one Prefab and its parsed node.
    cache[path] = p;
    return p;
}

void Resources::ClearCache() { PrefabCache().clear(); }

namespace {

// One construction pass for a prefab instance, so every Awake sees the clone whole; `place` poses the
// root before that pass ends.
GameObject* InstantiateClone(const std::shared_ptr<Prefab>& prefab, Transform* parent,
                             const std::function<void(GameObject*)>& place) {
    if (!prefab) {
        Debug::LogError("Instantiate: the prefab is none");
        return nullptr;
    }
    Engine& e = Engine::Current();
    // Begin and End must pair up on both paths below. On failure Instantiate has destroyed its
    // objects, so the list handed over is empty.
    e.BeginConstruction();
    std::string error;
    GameObject* root = Instantiate(prefab, parent, "", &error);
    if (!root) {
        e.EndConstruction({});
        Debug::LogError("Instantiate(\"" + prefab->path() + "\"): " + error);
        return nullptr;
    }
    root->set_name(root->name() + "(Clone)");
    if (place) place(root);
    e.EndConstruction({root});
    return root;
}

}  // namespace

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
    return InstantiateClone(prefab, parent, {});
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    // The captured references stay valid because the callback runs before InstantiateClone
    // returns.
    return InstantiateClone(prefab, parent, [&](GameObject* root) {
        root->transform()->SetPositionAndRotation(position, rotation);
    });
}

}  // namespace engine
