#pragma once
// User or app attributes sent with a remote-configuration fetch; empty means none.
#include <nlohmann/json.hpp>

namespace platform {

struct RemoteConfigAttributes {
    nlohmann::json values = nlohmann::json::object();
};

}  // namespace platform
