#pragma once
// Start-up of the analytics-and-messaging service and the notification permission.
#include <atomic>

namespace game {

class FirebaseManager {
public:
    FirebaseManager() = delete;

    // The service reported its dependencies available and collection is on; "ad_impression"
    // events go out only while it is true. Set from the service's thread, read on the main thread.
    static inline std::atomic<bool> hasInitialized{false};

    // Starts the service once; the dependency answer comes back on the service's thread.
    static void Initialize();
    // Hands the saved personalisation decision to the service: all four consent types granted
    // when ads may be personalised, all denied otherwise.
    static void UpdateConsentStatus();
    // Requests "android.permission.POST_NOTIFICATIONS" unless already granted; does not wait.
    static void AskPermission();
};

}  // namespace game
