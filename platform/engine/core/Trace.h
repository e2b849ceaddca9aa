#pragma once
// Externally visible events as JSON lines (scene loads, design events, ad requests, store writes, ...).
// Thread-safe: SDK stand-ins emit from their own threads.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::trace {

// Every record gets "t" (game time), "frame" and "kind" added.
void Emit(std::string_view kind, nlohmann::json fields = nlohmann::json::object());

// Opens FILE for writing JSON lines; empty path closes it. Returns false when the file cannot be opened.
bool OpenFile(const std::string& path);
void Close();

// Test capture: every record is also appended to an in-memory list while capturing.
void StartCapture();
void StopCapture();
std::vector<nlohmann::json> Captured();
std::vector<nlohmann::json> Captured(std::string_view kind);
void ClearCaptured();

// Set by the engine each frame so records carry game time and frame number.
void SetClock(float gameTime, long long frame);

}  // namespace engine::trace
