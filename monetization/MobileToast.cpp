/*
 * Shows a toast through the Android bridge found in the service registry. Show swallows every
 * failure, while GetCurrentActivity throws when no bridge is installed, so other callers must be
 * ready to catch.
 */
#include "monetization/MobileToast.h"

#include "services/ServiceRegistry.h"
#include "services/android/IAndroidBridge.h"

namespace game {

std::shared_ptr<platform::AndroidActivity> MobileToast::GetCurrentActivity() {
    auto bridge = platform::ServiceRegistry::Get<platform::IAndroidBridge>();
    if (!bridge) throw platform::AndroidError("no Android bridge installed");
    return bridge->CurrentActivity();
}

void MobileToast::Show(std::string_view message, bool isLong) {
    try {
        auto bridge = platform::ServiceRegistry::Get<platform::IAndroidBridge>();
        // Checked before GetCurrentActivity, which would otherwise throw only to be caught below.
        if (!bridge) return;
        auto activity = GetCurrentActivity();
        if (!activity) return;
        bridge->ShowToast(*activity, message,
                          isLong ? platform::ToastLength::Long : platform::ToastLength::Short);
    } catch (...) {
        // No toast, no log: a toast is never worth a failure.
    }
}

}  // namespace game
