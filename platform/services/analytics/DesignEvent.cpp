/*
 * Turns a design event into a trace record and, when a service is registered, a call on it, both
 * built from one snapshot of two process-wide custom dimensions. The two Send overloads share a
 * helper that refuses an empty id before anything is emitted. A mutex guards the dimensions, so
 * setting them and sending may happen on different threads.
 */
#include "services/analytics/DesignEvent.h"

#include <mutex>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/Trace.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/DesignEventService.h"

namespace platform {
namespace {

struct Dimensions {
    std::mutex mutex;
    std::string first, second;
};
// Built on first use, so the static initialiser below and code in other files can reach it
// whatever the initialisation order.
Dimensions& Dims() {
    static Dimensions d;
    return d;
}
engine::StaticReset g_reset([] {
    std::lock_guard lock(Dims().mutex);
    Dims().first.clear();
    Dims().second.clear();
});

bool Deliver(std::string_view eventId, std::optional<float> value) {
    if (eventId.empty()) {
        engine::Debug::LogError("DesignEvent.Send: refused an event with an empty id");
        return false;
    }
    DesignEventRecord record;
    record.eventId = std::string(eventId);
    record.value = value;
    {
        // One lock covers both copies, and it is released before the trace and the service call,
        // so a service may call the dimension setters from OnDesignEvent without deadlock.
        std::lock_guard lock(Dims().mutex);
        record.customDimension01 = Dims().first;
        record.customDimension02 = Dims().second;
    }
    nlohmann::json fields = {{"id", record.eventId}};
    // Tests presence, not magnitude: Send(id, 0.0f) still writes a value of 0.
    if (value) fields["value"] = *value;
    if (!record.customDimension01.empty()) fields["dimension01"] = record.customDimension01;
    if (!record.customDimension02.empty()) fields["dimension02"] = record.customDimension02;
    engine::trace::Emit("design_event", std::move(fields));
    if (auto service = ServiceRegistry::Get<DesignEventService>()) service->OnDesignEvent(record);
    return true;
}

}  // namespace

bool DesignEvent::Send(std::string_view eventId) { return Deliver(eventId, std::nullopt); }
bool DesignEvent::Send(std::string_view eventId, float value) { return Deliver(eventId, value); }

void DesignEvent::SetCustomDimension01(std::string dimension) {
    std::lock_guard lock(Dims().mutex);
    Dims().first = std::move(dimension);
}
void DesignEvent::SetCustomDimension02(std::string dimension) {
    std::lock_guard lock(Dims().mutex);
    Dims().second = std::move(dimension);
}
std::string DesignEvent::customDimension01() {
    std::lock_guard lock(Dims().mutex);
    return Dims().first;
}
std::string DesignEvent::customDimension02() {
    std::lock_guard lock(Dims().mutex);
    return Dims().second;
}

}  // namespace platform
