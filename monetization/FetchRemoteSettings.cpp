/*
 * Runs two coroutines in sequence: StartRoutine waits for the service to initialize, then
 * FetchRoutine downloads the configuration and parses the ads text before the mission text.
 * Failures travel as exceptions up to the catch in each coroutine, where they are logged and end
 * that routine. InitializeRemoteConfig can also be called on its own to fetch again.
 */
#include "monetization/FetchRemoteSettings.h"

#include <chrono>
#include <future>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "monetization/AdsManager.h"
#include "monetization/AdsRemoteSettings.h"
#include "monetization/MissionRemoteSettings.h"
#include "monetization/RemoteSettingsCache.h"
#include "services/ServiceRegistry.h"
#include "services/remoteconfig/IRemoteConfig.h"

namespace game {
namespace {

// Continuations resume on the main thread: the frame loop polls the service's future. Callers keep
// the awaitable in a named local: g++ 12 mishandles non-trivial temporaries in co_await expressions.
engine::WaitUntil Completion(const std::shared_future<void>& f) {
    // A zero wait only asks whether the future is done, so the frame loop is never blocked.
    return engine::WaitUntil{
        [f] { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
}

// Throws instead of returning null, so a missing service takes the same logged path as a failed
// request.
std::shared_ptr<platform::IRemoteConfig> Service() {
    auto service = platform::ServiceRegistry::Get<platform::IRemoteConfig>();
    if (!service) throw std::runtime_error("no remote-configuration service installed");
    return service;
}

}  // namespace

void FetchRemoteSettings::Reflect(engine::TypeBuilder<FetchRemoteSettings>& t) {
    t.Method("InitializeRemoteConfig", &FetchRemoteSettings::InitializeRemoteConfig);
}
ENGINE_REGISTER_COMPONENT(FetchRemoteSettings);

void FetchRemoteSettings::Start() { StartCoroutine(StartRoutine()); }

engine::Coroutine FetchRemoteSettings::StartRoutine() {
    bool ready = false;
    try {
        std::shared_future<void> init = Service()->InitializeServices();
        engine::WaitUntil initialized = Completion(init);  // named: see Completion
        co_await initialized;
        // Being ready only means finished; get() rethrows a stored failure, so ready stays false
        // and no fetch is started.
        init.get();
        ready = true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Remote Config init failed: ") + e.what());
    }
    if (ready) InitializeRemoteConfig();
}

void FetchRemoteSettings::InitializeRemoteConfig() { StartCoroutine(FetchRoutine()); }

engine::Coroutine FetchRemoteSettings::FetchRoutine() {
    try {
        auto service = Service();
        platform::RemoteConfigAttributes user, app;  // userAttributes and appAttributes carry nothing
        std::shared_future<void> fetch = service->FetchConfigs(user, app);
        engine::WaitUntil fetched = Completion(fetch);
        co_await fetched;
        fetch.get();
        // Both texts are taken before either is parsed. If ParseData throws, ParseMissionData is
        // not reached and the mission record stays as it was.
        std::string ads = service->GetJson("AdsSettings", "{}");
        std::string mission = service->GetJson("MissionSettings", "{}");
        ParseData(ads);
        ParseMissionData(mission);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Remote Config init failed: ") + e.what());
    }
}

void FetchRemoteSettings::ParseData(const std::string& data) {
    if (data.size() <= 2) return;
    AdsRemoteSettings record;
    try {
        record = AdsRemoteSettings::FromJson(data);
    } catch (...) {
        // The defaults replace the earlier record before the exception goes on to FetchRoutine,
        // which logs it.
        AdsManager::SetRemoteSettings(AdsRemoteSettings{});
        throw;
    }
    AdsManager::SetRemoteSettings(record);
}

// MissionManager has no RemoteSettings property yet; its record lives in RemoteSettingsCache.
void FetchRemoteSettings::ParseMissionData(const std::string& data) {
    // A missing key arrives as "{}", two characters long, and so keeps the current record.
    if (data.size() <= 2) return;
    MissionRemoteSettings record;
    try {
        record = MissionRemoteSettings::FromJson(data);
    } catch (...) {
        // Only the mission record is reset; ads settings stored just before by ParseData stay in
        // force.
        RemoteSettingsCache::SetMission(MissionRemoteSettings{});
        throw;
    }
    RemoteSettingsCache::SetMission(record);
}

}  // namespace game
