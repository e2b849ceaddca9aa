#pragma once
// Which static method of the publisher's device class a line goes to.
namespace platform {

enum class PublisherLogLevel {
    Message,  // "logMessage"
    Warning,  // "logWarning"
    Error,    // "logError"
};

}  // namespace platform
