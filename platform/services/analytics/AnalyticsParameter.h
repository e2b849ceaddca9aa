#pragma once
// A named parameter of an analytics-and-messaging event: text or a number.
#include <string>
#include <variant>

namespace platform {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

}  // namespace platform
