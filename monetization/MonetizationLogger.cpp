/*
 * Sends each log line to the Android bridge at one of three levels. The public methods all end in
 * Forward, which drops the line when there is no bridge or the bridge reports an AndroidError.
 * Exceptions are written as two error lines, the caller's message first and the description
 * second.
 */
#include "monetization/MonetizationLogger.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "services/ServiceRegistry.h"
#include "services/android/IAndroidBridge.h"

namespace game {
namespace {

void Forward(platform::PublisherLogLevel level, std::string_view message) {
    // The device class is a static of the platform: with no bridge installed the line has nowhere to go.
    if (auto bridge = platform::ServiceRegistry::Get<platform::IAndroidBridge>()) {
        try {
            bridge->PublisherLog(level, message);
        } catch (const platform::AndroidError&) {
            // A log line must never take its caller down.
        }
    }
}

// Gives the readable C++ name of a type. The demangler allocates its result with malloc, so the
// pointer must be released with free, not delete.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    // Falls back to the raw name when demangling fails. The text is copied into the returned
    // string before the buffer is freed.
    return status == 0 && name ? name.get() : type.name();
}

}  // namespace

void MonetizationLogger::Log(std::string_view message) {
    Forward(platform::PublisherLogLevel::Message, message);
}

void MonetizationLogger::LogWarning(std::string_view message) {
    Forward(platform::PublisherLogLevel::Warning, message);
}

void MonetizationLogger::LogError(std::string_view message) {
    Forward(platform::PublisherLogLevel::Error, message);
}

void MonetizationLogger::LogException(std::string_view message, const std::exception& e) {
    LogError(message);
    // typeid on a reference to a polymorphic type gives the dynamic type, so a std::runtime_error
    // caught as std::exception is still logged as std::runtime_error.
    LogError(TypeName(typeid(e)) + ": " + e.what());
}

void MonetizationLogger::LogException(std::string_view message, std::exception_ptr e) {
    try {
        // Rethrowing is the only standard way to look inside an exception_ptr. A null pointer must
        // not be rethrown; it falls through to the "unknown exception" lines, as does anything not
        // derived from std::exception.
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        LogException(message, ex);
        return;
    } catch (...) {
    }
    LogError(message);
    LogError("unknown exception");
}

}  // namespace game
