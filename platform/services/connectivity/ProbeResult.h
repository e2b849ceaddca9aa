#pragma once
// The answer of one connectivity probe (a HEAD request).
#include <string>

namespace platform {

struct ProbeResult {
    enum class Outcome {
        Success,              // a response with a status below 400
        DataProcessingError,  // a response arrived but handling it failed: still connected
        ProtocolError,        // a response with an HTTP error status (400 and above)
        ConnectionError,      // no response: refused, unresolved, timed out
        Forced,               // the mode answered without a request
        Cancelled,            // the service stopped while the request ran
    };

    bool reachable = false;
    Outcome outcome = Outcome::ConnectionError;
    long httpStatus = 0;
    std::string error;
};

}  // namespace platform
