#pragma once
// Blocking HTTP requests over libcurl for the stand-ins' worker threads: a time-out, an optional
// cancel signal (its Cancel() wakes the request's wait, so a stopping service never waits out a
// time-out) and a cap on the body.
#include <chrono>
#include <cstddef>
#include <string>

#include "services/CancelSignal.h"

namespace platform {

struct HttpResult {
    // The transfer finished without a transport error (the status may still be an error).
    bool completed = false;
    // The HTTP status, when a response line arrived (0 otherwise; also with a transport error).
    long status = 0;
    bool timedOut = false;
    bool cancelled = false;
    std::string body;
    // libcurl's description when !completed.
    std::string error;
};

class HttpClient {
public:
    enum class Method { Get, Head };

    static HttpResult Request(Method method, const std::string& url, std::chrono::milliseconds timeout,
                              const CancelSignal* cancel = nullptr,
                              std::size_t maxBodyBytes = 4 * 1024 * 1024);
};

}  // namespace platform
