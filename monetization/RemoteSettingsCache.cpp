/*
 * Keeps one copy of each settings record in memory, backed by its JSON in PlayerPrefs. The first
 * read fills the memory copy through LoadCached, and later reads never touch the store. A setter
 * replaces the memory copy first and then writes and logs the JSON.
 */
#include "monetization/RemoteSettingsCache.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/Statics.h"

namespace game {
namespace {

// Registers the reset with the engine's statics, since the records are static and would otherwise
// outlive the engine that loaded them.
engine::StaticReset g_reset([] { RemoteSettingsCache::ResetForNewEngine(); });

// Get steps 2 to 4 for either record: the cache when it reads, else the defaults (written back).
template <class Record>
Record LoadCached(const char* key) {
    std::string json;
    Record record;
    if (engine::PlayerPrefs::HasKey(key)) {
        json = engine::PlayerPrefs::GetString(key);
        try {
            // FromJson throws on bad JSON, a non-object or a field of the wrong type, so one bad
            // field discards the whole cached record.
            record = Record::FromJson(json);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Cached ") + key + " unreadable, defaults used: " + e.what());
            record = Record{};
            json = record.ToJson();
            engine::PlayerPrefs::SetString(key, json);
        }
    } else {
        json = record.ToJson();
        engine::PlayerPrefs::SetString(key, json);
    }
    // After a good parse this is the stored text as it was, not the record written out again, so
    // keys missing from the cache are missing here too.
    engine::Debug::Log(std::string("Local ") + key + " : " + json);
    return record;
}

template <class Record>
void StoreCached(const char* key, const Record& record) {
    std::string json = record.ToJson();
    engine::PlayerPrefs::SetString(key, json);
    engine::Debug::Log(std::string("Cloud ") + key + " : " + json);
}

}  // namespace

void RemoteSettingsCache::ResetForNewEngine() {
    // Clears memory only; the stored JSON stays, and the next read loads it. References returned
    // earlier by Ads() or Mission() dangle after this.
    m_Remote.reset();
    remoteSettings.reset();
}

const AdsRemoteSettings& RemoteSettingsCache::Ads() {
    if (!m_Remote) m_Remote = LoadCached<AdsRemoteSettings>(kAdsKey);
    return *m_Remote;
}

void RemoteSettingsCache::SetAds(const AdsRemoteSettings& settings) {
    // Assigning to a filled optional updates the record in place, so a reference obtained earlier
    // from Ads() sees the new values.
    m_Remote = settings;
    StoreCached(kAdsKey, settings);
}

const MissionRemoteSettings& RemoteSettingsCache::Mission() {
    if (!remoteSettings) remoteSettings = LoadCached<MissionRemoteSettings>(kMissionKey);
    return *remoteSettings;
}

void RemoteSettingsCache::SetMission(const MissionRemoteSettings& settings) {
    remoteSettings = settings;
    StoreCached(kMissionKey, settings);
}

}  // namespace game
