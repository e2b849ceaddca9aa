#include "ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Builds the document's objects in a fresh engine, inside construction: nothing wakes, so no
// game code runs and no service is needed.
bool Builds(const nlohmann::json& doc, const std::string& file, std::string* error) {
    engine::Engine engine;
    engine.BeginConstruction();
    return engine::Content::BuildScene(doc, file, error);
}

std::vector<std::string> PrefabPaths() {
    std::vector<std::string> out;
    const fs::path root = fs::path(engine::Content::Root()) / "prefabs";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), root, ec);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int CheckContent(std::ostream& err) {
    std::string error;
    nlohmann::json project;
    const std::string projectFile = engine::Content::Root() + "/settings/project.json";
    if (!engine::ReadJsonObjectFile(projectFile, &project, &error)) {
        err << "citypatrol: --check: " << error << "\n";
        return 2;
    }
    int checked = 0, broken = 0;
    auto report = [&](const std::string& what) {
        ++broken;
        err << "citypatrol: --check: " << what << "\n";
    };
    // The game's log stays quiet: the report says what is wrong.
    const bool logging = engine::Debug::IsEnabled();
    engine::Debug::SetEnabled(false);
    for (const auto& entry : project.value("buildList", nlohmann::json::array())) {
        const std::string file = "scenes/" + entry.value("file", std::string());
        ++checked;
        nlohmann::json doc;
        error.clear();
        if (!engine::ReadJsonFile(engine::Content::Root() + "/" + file, &doc, &error) || !Builds(doc, file, &error))
            report("scene '" + entry.value("name", std::string()) + "': " + error);
    }
    for (const std::string& path : PrefabPaths()) {
        ++checked;
        error.clear();
        const nlohmann::json doc = {{"objects", nlohmann::json::array({{{"prefab", path}}})}};
        if (!Builds(doc, "prefabs/" + path + ".json", &error)) report("prefab '" + path + "': " + error);
    }
    engine::Debug::SetEnabled(logging);
    err << "citypatrol: --check: " << checked << " scenes and prefabs, " << broken << " broken\n";
    return broken ? 2 : 0;
}

}  // namespace app
