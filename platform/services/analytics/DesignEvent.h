#pragma once
// Sending design events: colon-separated ids ("GamePlayScene:Car:Police1:Enter"), optionally with a value.
// Every accepted event becomes a "design_event" trace record and is handed to the provided
// DesignEventService, if any. Callable from any thread.
#include <string>
#include <string_view>

namespace platform {

class DesignEvent {
public:
    // An empty id is refused with an error log naming the caller's value; returns whether it was sent.
    static bool Send(std::string_view eventId);
    static bool Send(std::string_view eventId, float value);

    // The two custom dimensions carried by every later event (empty: none).
    static void SetCustomDimension01(std::string dimension);
    static void SetCustomDimension02(std::string dimension);
    static std::string customDimension01();
    static std::string customDimension02();
};

}  // namespace platform
