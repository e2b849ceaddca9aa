#pragma once
// The engine's logger. Thread-safe. Lines also go to the trace as "log" records.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log = 0, Warning = 1, Error = 2, Exception = 3 };

struct LogLine {
    LogType type;
    std::string message;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(std::string_view message);
    static void Write(LogType type, std::string_view message);
    // The message of a caught exception; "unknown exception" for none or for one that is not a std::exception.
    static std::string Describe(std::exception_ptr error);

    // The game's logging switch: while off, nothing is written.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Echo to stderr (the runner turns this on; tests keep it off), from `minimum` up; the trace
    // gets every line whatever the echo shows.
    static void SetEcho(bool echo);
    static void SetEchoMinimum(LogType minimum);

    // Test capture of the lines written while enabled.
    static void StartCapture();
    static void StopCapture();
    static std::vector<LogLine> Captured();
    static bool Contains(std::string_view fragment);
    static void ClearCaptured();
};

}  // namespace engine
