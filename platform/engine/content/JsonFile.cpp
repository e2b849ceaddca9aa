#include "engine/content/JsonFile.h"

#include <fstream>

namespace engine {

bool ReadJsonObjectFile(const std::string& path, nlohmann::json* out, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot read the file";
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        *error = path + ": not a JSON object";
        return false;
    }
    *out = std::move(doc);
    return true;
}

}  // namespace engine
