#pragma once
// The design-event analytics service as the game sees it. A test or a real backend provides one through
// the ServiceRegistry; DesignEvent traces every event whether or not one is provided.
#include <optional>
#include <string>

namespace platform {

struct DesignEventRecord {
    std::string eventId;
    std::optional<float> value;
    std::string customDimension01;
    std::string customDimension02;
};

class DesignEventService {
public:
    virtual ~DesignEventService() = default;
    virtual void OnDesignEvent(const DesignEventRecord& record) = 0;
};

}  // namespace platform
