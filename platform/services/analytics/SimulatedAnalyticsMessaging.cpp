/*
 * Plays the messaging service by writing calls to the trace and answering through a worker.
 * Settings, consent and events are traced on the caller's thread, while dependency answers, token
 * results, messages and token rotations are posted to the worker and run there. One mutex guards
 * the collection switch, both handler maps and the token generation. Handlers are called with that
 * mutex released.
 */
#include "services/analytics/SimulatedAnalyticsMessaging.h"

#include <cstdio>
#include <vector>

#include "engine/core/Trace.h"
#include "services/SeededRandom.h"

namespace platform {
namespace {

nlohmann::json Record(const char* report) { return {{"service", "analytics_messaging"}, {"report", report}}; }

}  // namespace

// The worker takes its time mode from settings_, not from the parameter, which has already been
// moved from; this relies on settings_ being declared before worker_.
SimulatedAnalyticsMessaging::SimulatedAnalyticsMessaging(AnalyticsMessagingSettings settings)
    : settings_(std::move(settings)), worker_("analytics-messaging", settings_.time) {}

SimulatedAnalyticsMessaging::~SimulatedAnalyticsMessaging() { worker_.Stop(); }

void SimulatedAnalyticsMessaging::SetLogLevel(AnalyticsLogLevel level) {
    auto r = Record("log_level");
    r["level"] = AnalyticsLogLevelName(level);
    engine::trace::Emit("analytics_report", std::move(r));
}

void SimulatedAnalyticsMessaging::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
    engine::trace::Emit("analytics_report", Record("dependency_check"));
    // Copied out so that the posted task carries the status itself and needs no access to this
    // object.
    DependencyStatus status = settings_.dependencies;
    worker_.PostAfter(settings_.dependencyCheckLatency, [onDone = std::move(onDone), status] {
        // Calling an empty std::function throws, so a caller that passes none simply gets no
        // answer.
        if (onDone) onDone(status);
    });
}

void SimulatedAnalyticsMessaging::LogEvent(std::string_view name,
                                           const std::vector<AnalyticsParameter>& parameters) {
    {
        // The lock covers just the check and is gone before the record is built. Collection starts
        // off, so events logged before SetAnalyticsCollectionEnabled(true) leave no record.
        std::lock_guard lock(mutex_);
        if (!collection_) return;
    }
    auto r = Record("event");
    r["name"] = std::string(name);
    // An array keeps the parameters' order.
    nlohmann::json params = nlohmann::json::array();
    for (const auto& p : parameters) {
        nlohmann::json v;
        // The variant holds either text or a double, so once the text test fails the std::get
        // below cannot pick the wrong type. A parameter "level" with 3.0 becomes {"name": "level",
        // "value": 3.0}.
        if (const auto* s = std::get_if<std::string>(&p.value))
            v = *s;
        else
            v = std::get<double>(p.value);
        params.push_back({{"name", p.name}, {"value", std::move(v)}});
    }
    r["parameters"] = std::move(params);
    engine::trace::Emit("analytics_report", std::move(r));
}

void SimulatedAnalyticsMessaging::SetAnalyticsCollectionEnabled(bool enabled) {
    {
        std::lock_guard lock(mutex_);
        collection_ = enabled;
    }
    auto r = Record("collection");
    r["enabled"] = enabled;
    engine::trace::Emit("analytics_report", std::move(r));
}

void SimulatedAnalyticsMessaging::SetConsent(const AnalyticsConsentMap& consent) {
    auto r = Record("consent");
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& [type, status] : consent)
        entries.push_back(
            {{"type", AnalyticsConsentTypeName(type)}, {"status", AnalyticsConsentStatusName(status)}});
    r["consent"] = std::move(entries);
    engine::trace::Emit("analytics_report", std::move(r));
}

int SimulatedAnalyticsMessaging::AddMessageReceived(MessageHandler handler) {
    std::lock_guard lock(mutex_);
    // Message and token subscriptions draw from the same counter, so an id is never shared between
    // the two maps. If the first message handler gets 1, a token handler added next gets 2, and
    // RemoveMessageReceived(2) erases nothing.
    int id = nextId_++;
    messageHandlers_[id] = std::move(handler);
    return id;
}

void SimulatedAnalyticsMessaging::RemoveMessageReceived(int id) {
    std::lock_guard lock(mutex_);
    messageHandlers_.erase(id);
}

int SimulatedAnalyticsMessaging::AddTokenReceived(TokenHandler handler) {
    std::lock_guard lock(mutex_);
    int id = nextId_++;
    tokenHandlers_[id] = std::move(handler);
    return id;
}

void SimulatedAnalyticsMessaging::RemoveTokenReceived(int id) {
    std::lock_guard lock(mutex_);
    tokenHandlers_.erase(id);
}

void SimulatedAnalyticsMessaging::GetToken(std::function<void(const TokenResult&)> onDone) {
    // Traced without the token itself.
    engine::trace::Emit("analytics_report", Record("token_request"));
    worker_.PostAfter(settings_.tokenLatency, [this, onDone = std::move(onDone)] {
        TokenResult result;
        // A configured failure text decides the outcome, and the token is then left empty.
        // Otherwise the token is computed when the task runs, so a rotation that ran earlier on
        // the worker is reflected in it.
        if (settings_.tokenFailure) {
            result.outcome = TokenResult::Outcome::Failed;
            result.error = *settings_.tokenFailure;
        } else {
            result.outcome = TokenResult::Outcome::Succeeded;
            result.token = CurrentToken();
        }
        if (onDone) onDone(result);
    });
}

void SimulatedAnalyticsMessaging::DeliverMessage(MessagingMessage message) {
    worker_.Post([this, message = std::move(message)] {
        // Handlers are copied under the lock and called after it is released, so a handler can add
        // or remove subscriptions without deadlock. Such changes take effect from the next
        // delivery. The map is ordered by id, so handlers run in the order they subscribed.
        std::vector<MessageHandler> handlers;
        {
            std::lock_guard lock(mutex_);
            for (auto& [id, h] : messageHandlers_) handlers.push_back(h);
        }
        for (auto& h : handlers)
            if (h) h(message);
    });
}

void SimulatedAnalyticsMessaging::RotateToken() {
    worker_.Post([this] {
        std::vector<TokenHandler> handlers;
        {
            std::lock_guard lock(mutex_);
            // Raising the generation is what changes the token. It happens under the same lock as
            // the handler copy, before any subscriber is called.
            ++tokenGeneration_;
            for (auto& [id, h] : tokenHandlers_) handlers.push_back(h);
        }
        // CurrentToken locks mutex_ itself, so this call must stay outside the block above; moving
        // it inside would lock a non-recursive mutex twice.
        std::string token = CurrentToken();
        for (auto& h : handlers)
            if (h) h(token);
    });
}

bool SimulatedAnalyticsMessaging::CollectionEnabled() const {
    std::lock_guard lock(mutex_);
    return collection_;
}

std::string SimulatedAnalyticsMessaging::CurrentToken() const {
    std::uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        generation = tokenGeneration_;
    }
    // The token is derived from seed and generation, so the same pair gives the same token on
    // every call and no copy is kept. With seed 1 the generator starts from 0x100000001B3, and
    // after one rotation from 0x100000001B4. Overflow wraps, as the arithmetic is unsigned.
    SeededRandom random(settings_.seed * 0x100000001B3ull + generation);
    char text[64];
    // The text is 4 characters of prefix plus two 16-digit hex numbers, 36 in all, so it fits the
    // 64-byte buffer with its terminator.
    std::snprintf(text, sizeof text, "tok-%016llx%016llx", static_cast<unsigned long long>(random.Next()),
                  static_cast<unsigned long long>(random.Next()));
    return text;
}

}  // namespace platform
