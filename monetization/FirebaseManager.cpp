/*
 * Brings up the analytics and messaging service, passes it the consent decision and asks for the
 * notification permission. Initialize only starts a dependency check; OnDependencies finishes the
 * work on the service's thread, and the atomic hasInitialized carries the result back to the main
 * thread. Each public method looks the service or bridge up again and copes with its absence.
 */
#include "monetization/FirebaseManager.h"

#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/Trace.h"
#include "monetization/AdmobConsentController.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/IAnalyticsMessaging.h"
#include "services/android/IAndroidBridge.h"

namespace game {

using namespace platform;

namespace {

// Left true, the flag would make Initialize return at once after a reset of the statics.
engine::StaticReset g_reset([] { FirebaseManager::hasInitialized.store(false); });

constexpr const char* kNotificationPermission = "android.permission.POST_NOTIFICATIONS";

// Runs on the service's thread: only logs.
void OnMessageReceived(const MessagingMessage& message) {
    // A message that carries both a notification and data logs only the notification.
    if (message.notification) {
        engine::Debug::Log("Notification received!");
        engine::Debug::Log("Title: " + message.notification->title);
        engine::Debug::Log("Body: " + message.notification->body);
    } else if (!message.data.empty()) {
        engine::Debug::Log("Data message received!");
        for (const auto& [key, value] : message.data) engine::Debug::Log("  " + key + ": " + value);
    }
}

// The token is the device's secret: it is neither logged nor kept.
void OnTokenReceived(const std::string&) {}

void OnDependencies(const std::weak_ptr<IAnalyticsMessaging>& weak, DependencyStatus status) {
    if (status != DependencyStatus::Available) {
        engine::Debug::LogError(std::string("Firebase dependencies not available: ") +
                                DependencyStatusName(status));
        return;
    }
    // The service may be gone by the time the answer comes; the lock then yields null and the flag
    // stays false.
    auto service = weak.lock();
    if (!service) return;
    engine::Debug::Log("Enabling Firebase Analytics & Messaging");
    service->SetAnalyticsCollectionEnabled(true);
    service->AddMessageReceived(OnMessageReceived);
    service->AddTokenReceived(OnTokenReceived);
    // Set after collection is on and both handlers are added, so a thread that reads true can rely
    // on those steps being done.
    FirebaseManager::hasInitialized.store(true);
    // Only a failure is reported; the token itself is ignored here as well.
    service->GetToken([](const TokenResult& result) {
        if (result.outcome != TokenResult::Outcome::Succeeded)
            engine::Debug::LogError("Failed to get FCM token: " + result.error);
    });
}

}  // namespace

void FirebaseManager::Initialize() {
    // The flag is raised only by a successful check, so a call after a failed one tries again.
    if (hasInitialized.load()) return;
    auto service = ServiceRegistry::Get<IAnalyticsMessaging>();
    if (!service) {
        engine::Debug::LogError(
            "[FirebaseManager] no analytics-and-messaging service is installed; analytics stay off.");
        return;
    }
    service->SetLogLevel(AnalyticsLogLevel::Error);
    // The callback holds the service weakly; a shared pointer would let a service that stores its
    // callback keep itself alive.
    std::weak_ptr<IAnalyticsMessaging> weak = service;
    service->CheckAndFixDependencies([weak](DependencyStatus status) { OnDependencies(weak, status); });
}

void FirebaseManager::AskPermission() {
    auto bridge = ServiceRegistry::Get<IAndroidBridge>();
    if (!bridge) {
        // Headless runs without a platform bridge: the prompt is only recorded.
        engine::trace::Emit("permission_request", {{"permission", kNotificationPermission}});
        return;
    }
    if (!bridge->HasPermission(kNotificationPermission)) bridge->RequestPermission(kNotificationPermission);
}

void FirebaseManager::UpdateConsentStatus() {
    auto service = ServiceRegistry::Get<IAnalyticsMessaging>();
    // Without a service the decision is not queued, so it has to be handed over by a later call.
    if (!service) return;
    const AnalyticsConsentStatus status =
        AdmobConsentController::isPersonalized() ? AnalyticsConsentStatus::Granted : AnalyticsConsentStatus::Denied;
    service->SetConsent({{AnalyticsConsentType::AdStorage, status},
                         {AnalyticsConsentType::AnalyticsStorage, status},
                         {AnalyticsConsentType::AdUserData, status},
                         {AnalyticsConsentType::AdPersonalization, status}});
}

}  // namespace game
