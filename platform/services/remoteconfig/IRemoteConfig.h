#pragma once
// The remote-configuration service: initialise the services core, fetch the configuration, then
// read the JSON text of a key. Both waits complete on the service's own thread; a failure reaches
// the waiter as the future's exception (std::runtime_error with a message naming the cause).
#include <future>
#include <string>
#include <string_view>

#include "services/remoteconfig/RemoteConfigAttributes.h"

namespace platform {

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    // Starts (once) the initialisation of the services core; every call gives the same future.
    virtual std::shared_future<void> InitializeServices() = 0;
    // Fetches the app configuration. Fails when the services core is not initialised yet.
    virtual std::shared_future<void> FetchConfigs(const RemoteConfigAttributes& userAttributes,
                                                  const RemoteConfigAttributes& appAttributes) = 0;
    // The JSON text of key in the last fetched configuration, defaultValue when it has no such key
    // (or nothing was fetched yet). A text value is given as it stands, any other value compact.
    virtual std::string GetJson(std::string_view key, std::string_view defaultValue) const = 0;
};

}  // namespace platform
