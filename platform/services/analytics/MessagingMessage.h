#pragma once
// A push message as the analytics-and-messaging service delivers it: a notification (title and
// body), a data map, both or neither.
#include <map>
#include <optional>
#include <string>

namespace platform {

struct MessagingMessage {
    struct Notification {
        std::string title;
        std::string body;
    };

    std::optional<Notification> notification;
    std::map<std::string, std::string> data;
};

}  // namespace platform
