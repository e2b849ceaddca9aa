/*
 * Imitates the Android platform by tracing what would be shown or opened and by answering from
 * settings and switchable state. Permission answers are posted to a worker, while the other calls
 * finish on the caller's thread. A mutex guards the activity, failure and permission state. When
 * the failure switch is on, the activity, toast, advertising id and Wi-Fi picker calls throw
 * before doing anything else.
 */
#include "services/android/SimulatedAndroidBridge.h"

#include <iostream>

#include "engine/core/Application.h"
#include "engine/core/Trace.h"
#include "services/ServiceRegistry.h"

namespace platform {
namespace {

const char* kPublisherClass = "com.ulvenrae.device.QNMonetization";

const char* MethodOf(PublisherLogLevel level) {
    switch (level) {
        case PublisherLogLevel::Message:
            return "logMessage";
        case PublisherLogLevel::Warning:
            return "logWarning";
        case PublisherLogLevel::Error:
            return "logError";
    }
    // Reached only by a value outside the enumerators, which is then treated as a plain message.
    return "logMessage";
}

}  // namespace

SimulatedAndroidBridge::SimulatedAndroidBridge(AndroidBridgeSettings settings)
    : settings_(std::move(settings)), worker_("android-ui", settings_.time) {}

SimulatedAndroidBridge::~SimulatedAndroidBridge() { worker_.Stop(); }

// Takes and releases mutex_ itself, so callers run it before taking their own lock. The call name
// goes into the error text: "getAdvertisingId" gives "android bridge: getAdvertisingId failed".
void SimulatedAndroidBridge::ThrowIfFailing(std::string_view call) const {
    std::lock_guard lock(mutex_);
    if (failing_) throw AndroidError("android bridge: " + std::string(call) + " failed");
}

std::shared_ptr<AndroidActivity> SimulatedAndroidBridge::CurrentActivity() {
    ThrowIfFailing("currentActivity");
    std::lock_guard lock(mutex_);
    if (!activityAvailable_) return nullptr;
    // A new object is made for each call, so two results share a name but not a pointer; do not
    // compare them by address.
    return std::make_shared<AndroidActivity>(AndroidActivity{settings_.activityName});
}

void SimulatedAndroidBridge::ShowToast(const AndroidActivity&, std::string_view text, ToastLength length) {
    ThrowIfFailing("Toast.makeText");
    engine::trace::Emit("toast", {{"text", std::string(text)}, {"long", length == ToastLength::Long}});
}

void SimulatedAndroidBridge::PublisherLog(PublisherLogLevel level, std::string_view message) {
    const char* method = MethodOf(level);
    engine::trace::Emit("device_log",
                        {{"class", kPublisherClass}, {"method", method}, {"message", std::string(message)}});
    // Relies on the enumerator order Message, Warning, Error. With echoMinimum at Warning, a
    // Message line is traced but not echoed, while Warning and Error lines are both.
    if (settings_.echoDeviceLog && static_cast<int>(level) >= static_cast<int>(settings_.echoMinimum)) {
        // Static, so all bridge instances share it and echoed lines do not interleave with one
        // another.
        static std::mutex echo;
        std::lock_guard lock(echo);
        std::clog << "[QNMonetization " << method << "] " << message << '\n';
    }
}

std::optional<std::string> SimulatedAndroidBridge::GetAdvertisingId(const AndroidActivity&) {
    ThrowIfFailing("getAdvertisingId");
    // An empty setting stands for a platform that has no id, which callers see as nullopt and not
    // as an empty string.
    if (settings_.advertisingId.empty()) return std::nullopt;
    return settings_.advertisingId;
}

void SimulatedAndroidBridge::OpenWifiPicker(const AndroidActivity&) {
    ThrowIfFailing("startActivity(ACTION_PICK_WIFI_NETWORK)");
    engine::trace::Emit("wifi_picker", {});
}

bool SimulatedAndroidBridge::HasPermission(std::string_view permission) {
    std::lock_guard lock(mutex_);
    return granted_.count(std::string(permission)) > 0;
}

void SimulatedAndroidBridge::RequestPermission(std::string_view permission,
                                               std::function<void(bool)> onResult) {
    // The view may not outlive this call, so the task needs an owned copy of the name.
    std::string name(permission);
    engine::trace::Emit("permission_request", {{"permission", name}});
    worker_.Post([this, name, onResult = std::move(onResult)] {
        bool granted;
        {
            std::lock_guard lock(mutex_);
            // The grant is recorded before onResult runs, so a handler that calls HasPermission at
            // once sees it. The lock is released first because HasPermission takes it too.
            granted = settings_.grantPermissions;
            if (granted) granted_.insert(name);
        }
        if (onResult) onResult(granted);
    });
}

void SimulatedAndroidBridge::OpenUrl(std::string_view url) {
    engine::trace::Emit("open_url", {{"url", std::string(url)}});
}

void SimulatedAndroidBridge::SetActivityAvailable(bool available) {
    std::lock_guard lock(mutex_);
    activityAvailable_ = available;
}

void SimulatedAndroidBridge::SetFailing(bool failing) {
    std::lock_guard lock(mutex_);
    failing_ = failing;
}

void SimulatedAndroidBridge::GrantPermission(const std::string& permission) {
    std::lock_guard lock(mutex_);
    granted_.insert(permission);
}

void SimulatedAndroidBridge::InstallOpenUrlHandler() {
    // The handler captures nothing and looks the bridge up on each call, so it holds no pointer to
    // this object and follows whichever bridge is registered at that moment. With none registered
    // it still emits an "open_url" record.
    engine::Application::openUrlHandler = [](const std::string& url) {
        if (auto bridge = ServiceRegistry::Get<IAndroidBridge>())
            bridge->OpenUrl(url);
        else
            engine::trace::Emit("open_url", {{"url", url}});
    };
}

}  // namespace platform
