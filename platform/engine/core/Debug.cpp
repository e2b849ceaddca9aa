/*
 * Sends each log line through Write, which drops it while logging is off and otherwise captures
 * it, echoes it to stderr and emits it to the trace, as the switches say. The mutex guards the
 * capture flag and the captured lines, and keeps echoed lines whole; the other switches are
 * atomics, so they can be read and set without it.
 */
#include "engine/core/Debug.h"

#include <atomic>
#include <iostream>
#include <mutex>

#include "engine/core/Statics.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::atomic<bool> g_enabled{true};
std::atomic<bool> g_echo{false};
std::atomic<int> g_echoMinimum{static_cast<int>(LogType::Log)};
bool g_capturing = false;
std::vector<LogLine> g_lines;
// A game may switch logging off; a new engine starts with it on again.
const StaticReset g_reset([] { g_enabled.store(true); });

const char* LevelName(LogType t) {
    switch (t) {
        case LogType::Log: return "info";
        case LogType::Warning: return "warning";
        case LogType::Error: return "error";
        case LogType::Exception: return "exception";
    }
    return "info";
}
}  // namespace

void Debug::Log(std::string_view m) { Write(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Write(LogType::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogType::Error, m); }
void Debug::LogException(std::string_view m) { Write(LogType::Exception, m); }

void Debug::Write(LogType type, std::string_view message) {
    // Tested before all else, so a line written while logging is off reaches neither the capture,
    // the echo nor the trace.
    if (!g_enabled.load()) return;
    {
        std::lock_guard lock(g_mutex);
        if (g_capturing) g_lines.push_back({type, std::string(message)});
        // The level numbers rise with severity: with a minimum of Warning (1), a Log line (0) is
        // not echoed and an Error (2) is.
        if (g_echo.load() && static_cast<int>(type) >= g_echoMinimum.load()) std::cerr << "[" << LevelName(type) << "] " << message << '\n';
    }
    // Emitted after the block has released the mutex, so the trace does its work outside this
    // lock.
    trace::Emit("log", {{"level", LevelName(type)}, {"message", std::string(message)}});
}

std::string Debug::Describe(std::exception_ptr error) {
    if (!error) return "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown exception";
}

void Debug::SetEnabled(bool enabled) { g_enabled.store(enabled); }
bool Debug::IsEnabled() { return g_enabled.load(); }
void Debug::SetEcho(bool echo) { g_echo.store(echo); }
void Debug::SetEchoMinimum(LogType minimum) { g_echoMinimum.store(static_cast<int>(minimum)); }

void Debug::StartCapture() {
    std::lock_guard lock(g_mutex);
    g_capturing = true;
    // A new capture starts empty, while StopCapture leaves the lines in place to be read.
    g_lines.clear();
}
void Debug::StopCapture() {
    std::lock_guard lock(g_mutex);
    g_capturing = false;
}
std::vector<LogLine> Debug::Captured() {
    std::lock_guard lock(g_mutex);
    return g_lines;
}
bool Debug::Contains(std::string_view fragment) {
    std::lock_guard lock(g_mutex);
    for (auto& l : g_lines)
        if (l.message.find(fragment) != std::string::npos) return true;
    return false;
}
void Debug::ClearCaptured() {
    std::lock_guard lock(g_mutex);
    g_lines.clear();
}

}  // namespace engine
