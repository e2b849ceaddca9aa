#pragma once
// Stand-in for the Android platform: toasts, publisher log lines, permission prompts, the Wi-Fi
// picker and opened URLs are written to the trace; publisher log lines also go to the device log
// (stderr unless switched off). Permission answers come from the bridge's own thread, as the
// system's prompt would answer. The methods after the interface are hooks for tests.
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "services/SdkWorker.h"
#include "services/android/IAndroidBridge.h"

namespace platform {

struct AndroidBridgeSettings {
    std::string activityName = "com.citypatrol.game.MainActivity";
    // Publisher lines echoed to stderr, as the device log would show them.
    bool echoDeviceLog = true;
    // The least level echoed; the trace gets every line.
    PublisherLogLevel echoMinimum = PublisherLogLevel::Message;
    // What the permission prompt answers.
    bool grantPermissions = true;
    std::string advertisingId = "00000000-0000-0000-0000-000000000000";
    // The bridge thread's clock; stepped in headless runs, so an answer falls due in a fixed frame.
    SdkWorker::TimeMode time = SdkWorker::TimeMode::Real;
};

class SimulatedAndroidBridge final : public IAndroidBridge {
public:
    explicit SimulatedAndroidBridge(AndroidBridgeSettings settings = {});
    ~SimulatedAndroidBridge() override;

    std::shared_ptr<AndroidActivity> CurrentActivity() override;
    void ShowToast(const AndroidActivity& activity, std::string_view text, ToastLength length) override;
    void PublisherLog(PublisherLogLevel level, std::string_view message) override;
    std::optional<std::string> GetAdvertisingId(const AndroidActivity& activity) override;
    void OpenWifiPicker(const AndroidActivity& activity) override;
    bool HasPermission(std::string_view permission) override;
    void RequestPermission(std::string_view permission,
                           std::function<void(bool granted)> onResult = {}) override;
    void OpenUrl(std::string_view url) override;

    // --- hooks ---
    // No activity (CurrentActivity gives null), or a bridge whose calls throw AndroidError.
    void SetActivityAvailable(bool available);
    void SetFailing(bool failing);
    void GrantPermission(const std::string& permission);
    // Routes engine::Application::OpenURL through the bridge installed in the service registry
    // (until Application::Reset); without one the engine's own trace record stays.
    static void InstallOpenUrlHandler();
    SdkWorker& Worker() { return worker_; }

private:
    void ThrowIfFailing(std::string_view call) const;

    AndroidBridgeSettings settings_;
    mutable std::mutex mutex_;
    bool activityAvailable_ = true;
    bool failing_ = false;
    std::set<std::string> granted_;
    SdkWorker worker_;
};

}  // namespace platform
