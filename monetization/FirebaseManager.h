#pragma once
// Start-up of the analytics-and-messaging service and the notification permission.
namespace game {

class FirebaseManager {
public:
    FirebaseManager() = delete;
    // Requests "android.permission.POST_NOTIFICATIONS" unless already granted; does not wait.
    static void AskPermission();
};

}  // namespace game
