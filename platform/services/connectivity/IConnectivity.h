#pragma once
// Whether the internet can be reached: a cheap reachability flag, and a probe that really sends a
// HEAD request to a settable address.
#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "services/connectivity/NetworkMode.h"
#include "services/connectivity/ProbeResult.h"

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

class IConnectivity {
public:
    virtual ~IConnectivity() = default;

    // No request: the device's own view (a network interface is up), or the forced mode's answer.
    virtual NetworkReachability Reachability() const = 0;

    // Starts one probe and returns at once. onDone, when given, runs on the service's thread; the
    // future becomes ready after it. Probes run one after another.
    virtual std::shared_future<ProbeResult> Probe(std::function<void(const ProbeResult&)> onDone = {}) = 0;

    virtual void SetMode(NetworkMode mode) = 0;
    virtual NetworkMode Mode() const = 0;
    virtual void SetProbeUrl(std::string url) = 0;
    virtual std::string ProbeUrl() const = 0;
    virtual void SetProbeTimeout(std::chrono::milliseconds timeout) = 0;
    virtual std::chrono::milliseconds ProbeTimeout() const = 0;
};

}  // namespace platform
