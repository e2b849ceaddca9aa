#pragma once
// The Android platform as the kit reaches it: the current activity, toasts, the publisher's device
// class (log lines, advertising id), the Wi-Fi picker, runtime permissions and opening a URL.
// Calls that can fail on a device throw AndroidError; callers decide whether to swallow it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/android/AndroidActivity.h"
#include "services/android/AndroidError.h"
#include "services/android/PublisherLogLevel.h"
#include "services/android/ToastLength.h"

namespace platform {

class IAndroidBridge {
public:
    virtual ~IAndroidBridge() = default;

    // The engine player's "currentActivity"; null while there is none.
    virtual std::shared_ptr<AndroidActivity> CurrentActivity() = 0;

    // Toast.makeText(activity, text, length).show().
    virtual void ShowToast(const AndroidActivity& activity, std::string_view text, ToastLength length) = 0;

    // The publisher's device class "com.ulvenrae.device.QNMonetization": one line to its
    // "logMessage", "logWarning" or "logError". Callable from any thread.
    virtual void PublisherLog(PublisherLogLevel level, std::string_view message) = 0;
    // Its "getAdvertisingId"(activity); nullopt when the platform has none to give.
    virtual std::optional<std::string> GetAdvertisingId(const AndroidActivity& activity) = 0;

    // Starts the system's Wi-Fi network picker over the activity.
    virtual void OpenWifiPicker(const AndroidActivity& activity) = 0;

    virtual bool HasPermission(std::string_view permission) = 0;
    // Shows the system's permission prompt. onResult, when given, runs on the bridge's own thread
    // once the user has answered.
    virtual void RequestPermission(std::string_view permission,
                                   std::function<void(bool granted)> onResult = {}) = 0;

    // Opens a URL in the system's browser; engine::Application::OpenURL comes here once installed.
    virtual void OpenUrl(std::string_view url) = 0;
};

}  // namespace platform
