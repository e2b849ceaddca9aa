#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace engine {

// A settings file that must hold one JSON object; the error names the file.
bool ReadJsonObjectFile(const std::string& path, nlohmann::json* out, std::string* error);

}  // namespace engine
