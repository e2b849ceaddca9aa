#pragma once
// Every JSON text from outside the program (content, settings, remote configuration, cached records) is
// parsed here, with a nesting limit: a document nested deeper than anything we write would overflow the
// stack of whatever walks it later (copying, comparing, dumping), so it is refused while parsing, which
// itself never recurses.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Arrays and objects inside one another; our deepest content (object trees with components) stays far
// below it.
inline constexpr int kMaxJsonDepth = 256;

// Parses TEXT into *out. On failure *error says what is wrong and where: line and column, the path to the
// value ("/objects/0/position/1") and the names of the objects around it ("object 'Canvas/Panel'").
// Numbers too large for a double and nesting deeper than MAX_DEPTH are failures like bad syntax.
bool ParseJson(std::string_view text, nlohmann::json* out, std::string* error, int maxDepth = kMaxJsonDepth);

// Reads PATH whole and parses it; the error starts with the path and says why ("<path>: cannot read the
// file (No such file or directory)", "<path>: not valid JSON (...)").
bool ReadJsonFile(const std::string& path, nlohmann::json* out, std::string* error);

// A settings file that must hold one JSON object; the error names the file.
bool ReadJsonObjectFile(const std::string& path, nlohmann::json* out, std::string* error);

}  // namespace engine
