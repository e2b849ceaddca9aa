#pragma once
// Stand-in for the analytics-and-messaging service. Events, consent, collection and log level go
// to the trace ("analytics_report", "service": "analytics_messaging"); answers and push events come
// from the service's own worker thread. The messaging token is handed only to the caller's
// handlers: it is never traced, logged or stored here.
#include <map>
#include <mutex>
#include <string>

#include "services/SdkWorker.h"
#include "services/analytics/AnalyticsMessagingSettings.h"
#include "services/analytics/IAnalyticsMessaging.h"

namespace platform {

class SimulatedAnalyticsMessaging final : public IAnalyticsMessaging {
public:
    explicit SimulatedAnalyticsMessaging(AnalyticsMessagingSettings settings = {});
    ~SimulatedAnalyticsMessaging() override;

    void SetLogLevel(AnalyticsLogLevel level) override;
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetConsent(const AnalyticsConsentMap& consent) override;
    int AddMessageReceived(MessageHandler handler) override;
    void RemoveMessageReceived(int id) override;
    int AddTokenReceived(TokenHandler handler) override;
    void RemoveTokenReceived(int id) override;
    void GetToken(std::function<void(const TokenResult&)> onDone) override;

    // --- hooks ---
    // A push message arrives (on the service's thread).
    void DeliverMessage(MessagingMessage message);
    // The service hands out a new token to the token-received subscribers.
    void RotateToken();
    bool CollectionEnabled() const;
    SdkWorker& Worker() { return worker_; }

private:
    std::string CurrentToken() const;

    AnalyticsMessagingSettings settings_;
    mutable std::mutex mutex_;
    bool collection_ = false;
    int nextId_ = 1;
    std::map<int, MessageHandler> messageHandlers_;
    std::map<int, TokenHandler> tokenHandlers_;
    std::uint64_t tokenGeneration_ = 0;
    // Last: stopped first, while the state above still lives.
    SdkWorker worker_;
};

}  // namespace platform
