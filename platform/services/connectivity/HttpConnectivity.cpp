/*
 * Answers reachability questions at once on the caller's thread and runs probes as jobs on a
 * worker thread. A probe copies the mode, address and time-out when it is asked for, so later
 * setter calls affect only later probes. Its result goes to the trace, then to the callback, then
 * to the future. The mutex guards the settings, which callers and setters may touch from different
 * threads.
 */
#include "services/connectivity/HttpConnectivity.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/core/Trace.h"
#include "services/HttpClient.h"

namespace platform {
namespace {

const char* OutcomeName(ProbeResult::Outcome o) {
    switch (o) {
        case ProbeResult::Outcome::Success:
            return "success";
        case ProbeResult::Outcome::DataProcessingError:
            return "data_processing_error";
        case ProbeResult::Outcome::ProtocolError:
            return "protocol_error";
        case ProbeResult::Outcome::ConnectionError:
            return "connection_error";
        case ProbeResult::Outcome::Forced:
            return "forced";
        case ProbeResult::Outcome::Cancelled:
            return "cancelled";
    }
    return "connection_error";
}

const char* ModeName(NetworkMode m) {
    switch (m) {
        case NetworkMode::Online:
            return "online";
        case NetworkMode::Offline:
            return "offline";
        case NetworkMode::Probe:
            return "probe";
    }
    return "online";
}

}  // namespace

// The worker's clock mode is read from settings_, so settings_ must stay declared before worker_.
HttpConnectivity::HttpConnectivity(ConnectivitySettings settings)
    : settings_(std::move(settings)), worker_("connectivity", settings_.time) {}

// Queued jobs hold a plain this pointer, so the worker is stopped while the other members still
// exist.
HttpConnectivity::~HttpConnectivity() { worker_.Stop(); }

// Stops at the first interface that is up, running and not loopback. A failed query counts as no
// interface.
bool HttpConnectivity::AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        unsigned flags = a->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

// Mode() takes the mutex itself, so this must not be called with mutex_ held. ReachableViaCarrier
// is not among the answers.
NetworkReachability HttpConnectivity::Reachability() const {
    NetworkMode mode = Mode();
    if (mode == NetworkMode::Offline) return NetworkReachability::NotReachable;
    if (mode == NetworkMode::Online) return NetworkReachability::ReachableViaLocalArea;
    return AnyInterfaceUp() ? NetworkReachability::ReachableViaLocalArea : NetworkReachability::NotReachable;
}

ProbeResult HttpConnectivity::HeadProbe(const std::string& url, std::chrono::milliseconds timeout,
                                        const CancelSignal* cancel) {
    HttpResult r = HttpClient::Request(HttpClient::Method::Head, url, timeout, cancel, 64 * 1024);
    ProbeResult p;
    p.httpStatus = r.status;
    p.error = r.error;
    // The order of the tests matters. Cancellation comes first so that stopping is not reported as
    // a network failure, and the status comes before completion because a 404 can arrive as a
    // complete response. A status of 200 whose handling failed ends as DataProcessingError.
    if (r.cancelled) {
        p.outcome = ProbeResult::Outcome::Cancelled;
    } else if (r.status >= 400) {
        p.outcome = ProbeResult::Outcome::ProtocolError;
    } else if (r.completed) {
        p.outcome = ProbeResult::Outcome::Success;
    } else if (r.status > 0) {
        p.outcome = ProbeResult::Outcome::DataProcessingError;  // an answer came; reading it failed
    } else {
        p.outcome = ProbeResult::Outcome::ConnectionError;
    }
    // An error status counts as not reachable, although a server did answer.
    p.reachable =
        p.outcome == ProbeResult::Outcome::Success || p.outcome == ProbeResult::Outcome::DataProcessingError;
    return p;
}

std::shared_future<ProbeResult> HttpConnectivity::Probe(std::function<void(const ProbeResult&)> onDone) {
    auto promise = std::make_shared<std::promise<ProbeResult>>();
    auto future = promise->get_future().share();
    NetworkMode mode;
    std::string url;
    std::chrono::milliseconds timeout;
    {
        // One lock covers all three reads, so a probe gets a consistent set of values.
        std::lock_guard lock(mutex_);
        mode = settings_.mode;
        url = settings_.probeUrl;
        timeout = settings_.probeTimeout;
    }
    worker_.Post([this, promise, onDone = std::move(onDone), mode, url, timeout] {
        ProbeResult result;
        if (mode == NetworkMode::Probe) {
            // The worker's stop signal lets a running request end early when the service shuts
            // down.
            result = HeadProbe(url, timeout, &worker_.Stopping());
        } else {
            // Forced results keep httpStatus 0 and an empty error.
            result.outcome = ProbeResult::Outcome::Forced;
            result.reachable = mode == NetworkMode::Online;
        }
        engine::trace::Emit("connectivity_probe", {{"mode", ModeName(mode)},
                                                   {"reachable", result.reachable},
                                                   {"outcome", OutcomeName(result.outcome)},
                                                   {"status", result.httpStatus}});
        try {
            // The future is not ready yet here, so a callback that waits on it would block the
            // worker for good.
            if (onDone) onDone(result);
        } catch (...) {
            promise->set_value(result);  // a throwing callback must not leave the waiters hanging
            throw;
        }
        promise->set_value(result);
    });
    return future;
}

void HttpConnectivity::SetMode(NetworkMode mode) {
    std::lock_guard lock(mutex_);
    settings_.mode = mode;
}

NetworkMode HttpConnectivity::Mode() const {
    std::lock_guard lock(mutex_);
    return settings_.mode;
}

void HttpConnectivity::SetProbeUrl(std::string url) {
    std::lock_guard lock(mutex_);
    settings_.probeUrl = std::move(url);
}

std::string HttpConnectivity::ProbeUrl() const {
    std::lock_guard lock(mutex_);
    return settings_.probeUrl;
}

void HttpConnectivity::SetProbeTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(mutex_);
    settings_.probeTimeout = timeout;
}

std::chrono::milliseconds HttpConnectivity::ProbeTimeout() const {
    std::lock_guard lock(mutex_);
    return settings_.probeTimeout;
}

}  // namespace platform
