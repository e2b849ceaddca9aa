#pragma once
// The connectivity service: the reachability flag and a probe that sends a real HEAD request with
// libcurl, one after another on the service's own thread. Online and Offline modes answer without
// a request (outcome Forced); Probe asks the network, and its reachability flag is whether any
// network interface other than loopback is up.
#include <mutex>

#include "services/connectivity/IConnectivity.h"
#include "services/SdkWorker.h"
#include "services/connectivity/ConnectivitySettings.h"

namespace platform {

class HttpConnectivity final : public IConnectivity {
public:
    explicit HttpConnectivity(ConnectivitySettings settings = {});
    ~HttpConnectivity() override;

    NetworkReachability Reachability() const override;
    std::shared_future<ProbeResult> Probe(std::function<void(const ProbeResult&)> onDone = {}) override;
    void SetMode(NetworkMode mode) override;
    NetworkMode Mode() const override;
    void SetProbeUrl(std::string url) override;
    std::string ProbeUrl() const override;
    void SetProbeTimeout(std::chrono::milliseconds timeout) override;
    std::chrono::milliseconds ProbeTimeout() const override;

    // One HEAD request, classified: a status below 400 is Success, 400 and above ProtocolError, a
    // response whose handling failed DataProcessingError, no response ConnectionError.
    static ProbeResult HeadProbe(const std::string& url, std::chrono::milliseconds timeout,
                                 const CancelSignal* cancel = nullptr);
    static bool AnyInterfaceUp();

    SdkWorker& Worker() { return worker_; }

private:
    mutable std::mutex mutex_;
    ConnectivitySettings settings_;
    SdkWorker worker_;
};

}  // namespace platform
