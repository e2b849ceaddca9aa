#pragma once
// Externally visible events as JSON lines (scene loads, design events, ad requests, store writes, ...).
// Thread-safe: SDK stand-ins emit from their own threads.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::trace {

// Every record gets "t" (game time), "frame" and "kind" added, and "rt" (real time since start)
// while game time stands still (time scale 0). A written line begins with t, frame and kind, then
// rt, then the record's own fields by name. A number that is a float prints as the shortest text
// that reads back as the same float ("0.016666668").
void Emit(std::string_view kind, nlohmann::json fields = nlohmann::json::object());

// While one lives, every record emitted on this thread carries the field (unless it sets the same
// name itself): a caller names what a lower layer's records are about ("placement" of an ad show).
class ScopedField {
public:
    ScopedField(std::string name, nlohmann::json value);
    ~ScopedField();
    ScopedField(const ScopedField&) = delete;
    ScopedField& operator=(const ScopedField&) = delete;
};

// Opens FILE for writing JSON lines; empty path closes it. Returns false when the file cannot be opened.
bool OpenFile(const std::string& path);
void Close();

// One listener sees every record, on the emitting thread, while the trace's lock is held: it
// must be quick and must not emit. Empty: none.
void SetListener(std::function<void(const nlohmann::json& record)> listener);

// The double whose shortest text is the shortest text of f: JSON writers print it as f reads.
double ShortestFloat(float f);

// Test capture: every record is also appended to an in-memory list while capturing.
void StartCapture();
void StopCapture();
std::vector<nlohmann::json> Captured();
std::vector<nlohmann::json> Captured(std::string_view kind);
void ClearCaptured();

// Set by the engine each frame so records carry game time and frame number; realTime >= 0 adds
// "rt" (the engine gives it while the time scale is 0).
void SetClock(float gameTime, long long frame, double realTime = -1.0);

}  // namespace engine::trace
