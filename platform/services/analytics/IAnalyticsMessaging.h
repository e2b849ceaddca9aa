#pragma once
// The analytics-and-messaging service: a dependency check, events with named parameters,
// analytics collection, consent, push messages and the messaging token.
// Answers (dependency check, token request) and the message and token events run on the service's
// own thread, never on the caller's.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/AnalyticsConsent.h"
#include "services/analytics/AnalyticsLogLevel.h"
#include "services/analytics/AnalyticsParameter.h"
#include "services/analytics/DependencyStatus.h"
#include "services/analytics/MessagingMessage.h"
#include "services/analytics/TokenResult.h"

namespace platform {

class IAnalyticsMessaging {
public:
    using MessageHandler = std::function<void(const MessagingMessage&)>;
    // The token is a secret: a handler must not log, trace or store it.
    using TokenHandler = std::function<void(const std::string& token)>;

    virtual ~IAnalyticsMessaging() = default;

    virtual void SetLogLevel(AnalyticsLogLevel level) = 0;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) = 0;
    // Dropped while analytics collection is off.
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetConsent(const AnalyticsConsentMap& consent) = 0;

    // Subscriptions return an id for Remove...; handlers run on the service's thread.
    virtual int AddMessageReceived(MessageHandler handler) = 0;
    virtual void RemoveMessageReceived(int id) = 0;
    virtual int AddTokenReceived(TokenHandler handler) = 0;
    virtual void RemoveTokenReceived(int id) = 0;
    virtual void GetToken(std::function<void(const TokenResult&)> onDone) = 0;
};

}  // namespace platform
