/*
 * Serves configuration values from a JSON object read from a file or over HTTP. InitializeServices
 * must complete before FetchConfigs is called; a successful fetch then replaces config_, which
 * GetJson reads. Waiting and reading happen on worker_, and results reach callers through shared
 * futures. mutex_ guards the source, the initialisation state and the configuration, and is not
 * held during a read or while a future is completed.
 */
#include "services/remoteconfig/SimulatedRemoteConfig.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/content/JsonFile.h"
#include "engine/core/Trace.h"
#include "services/HttpClient.h"

namespace platform {

SimulatedRemoteConfig::SimulatedRemoteConfig(RemoteConfigSettings settings)
    : settings_(std::move(settings)), worker_("remote-config", settings_.time) {}

// Queued tasks capture this, so the worker is stopped before the members go away.
SimulatedRemoteConfig::~SimulatedRemoteConfig() { worker_.Stop(); }

bool SimulatedRemoteConfig::IsUrl(const std::string& source) {
    // Eight characters cover the longer prefix, and a shorter source simply gives a shorter head.
    // Lower-casing makes the scheme match in capitals too; the unsigned char cast is needed
    // because tolower is undefined for negative values.
    std::string head = source.substr(0, 8);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

nlohmann::json SimulatedRemoteConfig::ReadSource(const std::string& source, std::chrono::milliseconds timeout,
                                                 const CancelSignal* cancel) {
    std::string text;
    if (IsUrl(source)) {
        HttpResult r = HttpClient::Request(HttpClient::Method::Get, source, timeout, cancel);
        // Cancellation is tested first so that it gets its own message instead of a general
        // transfer error.
        if (r.cancelled) throw std::runtime_error("remote config " + source + ": cancelled");
        if (!r.completed) throw std::runtime_error("remote config " + source + ": " + r.error);
        // A completed transfer can still carry an error page: 404 throws here, while 200 goes on
        // to the parser.
        if (r.status >= 400)
            throw std::runtime_error("remote config " + source + ": HTTP status " + std::to_string(r.status));
        text = std::move(r.body);
    } else {
        std::ifstream in(source, std::ios::binary);
        if (!in) throw std::runtime_error("remote config " + source + ": cannot read the file");
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    nlohmann::json doc;
    std::string why;
    if (!engine::ParseJson(text, &doc, &why))
        throw std::runtime_error("remote config " + source + ": not valid JSON (" + why + ")");
    if (!doc.is_object()) throw std::runtime_error("remote config " + source + ": not a JSON object");
    return doc;
}

std::shared_future<void> SimulatedRemoteConfig::InitializeServices() {
    std::lock_guard lock(mutex_);
    // The first future is kept for good, so a failed initialisation is not retried: later calls
    // get the same failure.
    if (init_) return *init_;
    // std::promise can only be moved; sharing it keeps the task copyable.
    auto promise = std::make_shared<std::promise<void>>();
    init_ = promise->get_future().share();
    worker_.PostAfter(settings_.initLatency, [this, promise] {
        // Read without the lock, as only settings_.source changes after construction.
        if (settings_.initFailure) {
            engine::trace::Emit("remote_config",
                                {{"step", "init"}, {"ok", false}, {"error", *settings_.initFailure}});
            promise->set_exception(std::make_exception_ptr(std::runtime_error(*settings_.initFailure)));
            return;
        }
        {
            // The flag is set before the promise, so a waiter that wakes up and fetches at once
            // finds the services ready.
            std::lock_guard l(mutex_);
            initialized_ = true;
        }
        engine::trace::Emit("remote_config", {{"step", "init"}, {"ok", true}});
        promise->set_value();
    });
    return *init_;
}

// Source and readiness are captured at the call, not when the task runs. A fetch made before
// initialisation completes therefore fails even if it completes while the fetch is queued, and a
// later SetSource does not affect it.
std::shared_future<void> SimulatedRemoteConfig::FetchConfigs(const RemoteConfigAttributes& userAttributes,
                                                             const RemoteConfigAttributes& appAttributes) {
    auto promise = std::make_shared<std::promise<void>>();
    auto future = promise->get_future().share();
    std::string source;
    bool ready;
    {
        std::lock_guard lock(mutex_);
        source = settings_.source.empty() ? settings_.defaultFile : settings_.source;
        ready = initialized_;
    }
    // The attributes go only into the trace record; they do not influence what is read.
    nlohmann::json attributes = {{"user", userAttributes.values}, {"app", appAttributes.values}};
    worker_.Post([this, promise, source, ready, attributes] {
        try {
            if (!ready) throw std::runtime_error("the services core is not initialised");
            // Read into a local without the lock, so GetJson can go on answering from the old
            // configuration during a slow transfer. The stop signal lets the destructor cut the
            // request short.
            nlohmann::json doc = ReadSource(source, settings_.fetchTimeout, &worker_.Stopping());
            {
                std::lock_guard lock(mutex_);
                config_ = std::move(doc);
            }
            engine::trace::Emit(
                "remote_config",
                {{"step", "fetch"}, {"ok", true}, {"source", source}, {"attributes", attributes}});
            promise->set_value();
        } catch (const std::exception& e) {
            engine::trace::Emit("remote_config",
                                {{"step", "fetch"}, {"ok", false}, {"source", source}, {"error", e.what()}});
            promise->set_exception(std::current_exception());
        }
    });
    return future;
}

// Text comes back without quotes, other values as JSON: "on" gives on, and {"a": 1} gives {"a":1}.
// A key holding null gives null rather than defaultValue.
std::string SimulatedRemoteConfig::GetJson(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = config_.find(std::string(key));
    if (it == config_.end()) return std::string(defaultValue);
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

bool SimulatedRemoteConfig::ServicesInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// An empty source makes later fetches go back to defaultFile.
void SimulatedRemoteConfig::SetSource(std::string source) {
    std::lock_guard lock(mutex_);
    settings_.source = std::move(source);
}

}  // namespace platform
