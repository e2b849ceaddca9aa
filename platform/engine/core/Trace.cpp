/*
 * Builds each event into a JSON record and passes it to a listener, a file and an in-memory list.
 * Emit merges the clock values, the caller's fields and the thread's scoped fields before taking
 * the lock, then delivers under one mutex, so records reach all three in the same order. The clock
 * is held in atomics, so SetClock and the building of a record need no lock.
 */
#include "engine/core/Trace.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace engine::trace {
namespace {
std::mutex g_mutex;
std::ofstream g_file;
bool g_capturing = false;
std::vector<nlohmann::json> g_captured;
std::atomic<float> g_time{0.0f};
std::atomic<long long> g_frame{0};
// Negative means that records carry no rt.
std::atomic<double> g_realTime{-1.0};
std::function<void(const nlohmann::json&)> g_listener;
// One list per thread, so it needs no lock and a scope never marks another thread's records.
thread_local std::vector<std::pair<std::string, nlohmann::json>> t_scoped;

// Game values are floats held in doubles: print each as its float.
void ShortenFloats(nlohmann::json& j) {
    if (j.is_number_float()) {
        double d = j.get<double>();
        float f = static_cast<float>(d);
        // Only a double that is exactly a float is replaced: 0.1f, held as 0.10000000149011612,
        // becomes 0.1, while a value needing full double precision stays as it is.
        if (static_cast<double>(f) == d) j = ShortestFloat(f);
    } else if (j.is_structured()) {
        for (auto& v : j) ShortenFloats(v);
    }
}
// t, frame and kind first, rt next, then the fields in name order.
std::string Line(const nlohmann::json& rec) {
    // The replace handler substitutes invalid UTF-8, where the default one would throw out of
    // Emit.
    auto text = [](const nlohmann::json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
    std::string line = "{\"t\":";
    // The const operator[] needs the key to exist; Emit sets t, frame and kind on every record.
    line.append(text(rec["t"])).append(",\"frame\":").append(text(rec["frame"]));
    line.append(",\"kind\":").append(text(rec["kind"]));
    if (auto rt = rec.find("rt"); rt != rec.end()) line.append(",\"rt\":").append(text(*rt));
    for (auto& [k, v] : rec.items()) {
        if (k == "t" || k == "frame" || k == "kind" || k == "rt") continue;
        line.append(",").append(text(nlohmann::json(k))).append(":").append(text(v));
    }
    return line.append("}");
}
}  // namespace

double ShortestFloat(float f) {
    char buf[64];
    // Without a precision argument to_chars writes the shortest text that reads back as f. It adds
    // no terminator, so one byte is kept free for it.
    auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

void SetListener(std::function<void(const nlohmann::json&)> listener) {
    std::lock_guard lock(g_mutex);
    g_listener = std::move(listener);
}

void Emit(std::string_view kind, nlohmann::json fields) {
    nlohmann::json rec = nlohmann::json::object();
    rec["t"] = g_time.load(std::memory_order_relaxed);
    rec["frame"] = g_frame.load(std::memory_order_relaxed);
    rec["kind"] = std::string(kind);
    if (const double rt = g_realTime.load(std::memory_order_relaxed); rt >= 0.0)
        rec["rt"] = static_cast<float>(rt);
    // A payload that is not an object is left out, and the record still goes out.
    if (fields.is_object()) {
        for (auto& [k, v] : fields.items())
            if (k != "t" && k != "frame" && k != "kind") rec[k] = v;
    }
    // Runs from the oldest scope, so when two live scopes share a name the outer value stays.
    for (const auto& [k, v] : t_scoped)
        if (!rec.contains(k)) rec[k] = v;
    ShortenFloats(rec);
    std::lock_guard lock(g_mutex);
    if (g_listener) g_listener(rec);
    if (g_file.is_open()) {
        g_file << Line(rec) << '\n';
        g_file.flush();
    }
    // Moved last, because the listener and the file still read the record above.
    if (g_capturing) g_captured.push_back(std::move(rec));
}

ScopedField::ScopedField(std::string name, nlohmann::json value) { t_scoped.emplace_back(std::move(name), std::move(value)); }
// Removes the newest entry, so scopes must end in reverse order, on the thread that made them.
ScopedField::~ScopedField() { t_scoped.pop_back(); }

bool OpenFile(const std::string& path) {
    std::lock_guard lock(g_mutex);
    // Opening a stream that is already open fails, so the old file is closed first.
    if (g_file.is_open()) g_file.close();
    if (path.empty()) return true;
    g_file.open(path, std::ios::out | std::ios::trunc);
    return g_file.is_open();
}

void Close() { OpenFile(""); }

void StartCapture() {
    std::lock_guard lock(g_mutex);
    g_capturing = true;
    // Each start drops the earlier records; StopCapture keeps them for reading.
    g_captured.clear();
}

void StopCapture() {
    std::lock_guard lock(g_mutex);
    g_capturing = false;
}

std::vector<nlohmann::json> Captured() {
    std::lock_guard lock(g_mutex);
    // Returns a copy, so the caller can read it without the lock while other threads emit.
    return g_captured;
}

std::vector<nlohmann::json> Captured(std::string_view kind) {
    std::lock_guard lock(g_mutex);
    std::vector<nlohmann::json> out;
    for (auto& r : g_captured)
        if (r["kind"] == kind) out.push_back(r);
    return out;
}

void ClearCaptured() {
    std::lock_guard lock(g_mutex);
    g_captured.clear();
}

void SetClock(float gameTime, long long frame, double realTime) {
    g_time.store(gameTime, std::memory_order_relaxed);
    g_frame.store(frame, std::memory_order_relaxed);
    g_realTime.store(realTime, std::memory_order_relaxed);
}

}  // namespace engine::trace
