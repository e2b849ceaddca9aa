#pragma once
// Stand-in for the remote-configuration service. The services core becomes ready after a latency;
// a fetch reads the configured source (a file, or an http(s) URL over libcurl with a time-out) on
// the service's thread. Every completed fetch replaces the whole configuration; a failed one keeps
// the last. Fetches are traced as "remote_config" records.
#include <atomic>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "services/SdkWorker.h"
#include "services/remoteconfig/IRemoteConfig.h"
#include "services/remoteconfig/RemoteConfigSettings.h"

namespace platform {

class SimulatedRemoteConfig final : public IRemoteConfig {
public:
    explicit SimulatedRemoteConfig(RemoteConfigSettings settings);
    ~SimulatedRemoteConfig() override;

    std::shared_future<void> InitializeServices() override;
    std::shared_future<void> FetchConfigs(const RemoteConfigAttributes& userAttributes,
                                          const RemoteConfigAttributes& appAttributes) override;
    std::string GetJson(std::string_view key, std::string_view defaultValue) const override;

    // --- hooks ---
    bool ServicesInitialized() const;
    // The next fetches read this source instead (file or URL).
    void SetSource(std::string source);
    SdkWorker& Worker() { return worker_; }

    // Reads a configuration document: a JSON object from a file or an http(s) URL. Throws
    // std::runtime_error naming the source on any failure.
    static nlohmann::json ReadSource(const std::string& source, std::chrono::milliseconds timeout,
                                     const CancelSignal* cancel = nullptr);
    static bool IsUrl(const std::string& source);

private:
    RemoteConfigSettings settings_;
    mutable std::mutex mutex_;
    std::optional<std::shared_future<void>> init_;
    bool initialized_ = false;
    nlohmann::json config_ = nlohmann::json::object();
    SdkWorker worker_;
};

}  // namespace platform
