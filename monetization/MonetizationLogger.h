#pragma once
// The kit's own log lines, forwarded to the publisher's device class whatever the log switch says
// (no level filter here). Callable from any thread.
#include <exception>
#include <string_view>

namespace game {

class MonetizationLogger {
public:
    MonetizationLogger() = delete;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // LogError(message), then LogError with the exception's description (its type and message:
    // what a native exception carries in place of a stack trace).
    static void LogException(std::string_view message, const std::exception& e);
    static void LogException(std::string_view message, std::exception_ptr e);
};

}  // namespace game
