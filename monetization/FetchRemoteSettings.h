#pragma once
// Fetches the ad and mission settings from the remote-configuration service ("AdsSettings",
// "MissionSettings") and hands them to the two remote-settings properties.
#include <string>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Coroutine.h"

namespace game {

class FetchRemoteSettings final : public engine::Component {
    ENGINE_COMPONENT(FetchRemoteSettings)
public:
    // No attributes are sent with a fetch.
    struct userAttributes {};
    struct appAttributes {};

    void Start() override;
    // One asynchronous fetch; returns at once.
    void InitializeRemoteConfig();
    // Text of 2 characters or fewer (the service's "{}" for a missing key) changes nothing.
    // Text that does not read as the record resets the record to its defaults (cache rewritten)
    // and throws on, ending the fetch.
    void ParseData(const std::string& data);
    void ParseMissionData(const std::string& data);

private:
    engine::Coroutine StartRoutine();
    engine::Coroutine FetchRoutine();
};

}  // namespace game
