#pragma once
// The current remote-settings records and their cached JSON in the key-value store ("RemoteValues",
// "MissionRemoteValues"). AdsManager::RemoteSettings and MissionManager's RemoteSettings are this
// class's Ads()/SetAds() and Mission()/SetMission(): the properties forward here, so there is one
// record of each per process. Main thread only.
//
// Get: the record in memory; else the cached JSON parsed (a cache that does not parse, or is not a
// JSON object, is replaced by the defaults, logged and rewritten); else the defaults, cached. Each
// first read logs "Local RemoteValues : " + JSON. Set: the record in memory and in the cache, logged
// as "Cloud RemoteValues : " + JSON. (Mission lines say "MissionRemoteValues".)
#include <optional>

#include "monetization/AdsRemoteSettings.h"
#include "monetization/MissionRemoteSettings.h"

namespace game {

class RemoteSettingsCache {
public:
    RemoteSettingsCache() = delete;

    static const AdsRemoteSettings& Ads();
    static void SetAds(const AdsRemoteSettings& settings);
    static const MissionRemoteSettings& Mission();
    static void SetMission(const MissionRemoteSettings& settings);

    // A new engine (a new process, in tests) starts with neither record in memory.
    static void ResetForNewEngine();

    static constexpr const char* kAdsKey = "RemoteValues";
    static constexpr const char* kMissionKey = "MissionRemoteValues";

private:
    static inline std::optional<AdsRemoteSettings> m_Remote;
    static inline std::optional<MissionRemoteSettings> remoteSettings;
};

}  // namespace game
