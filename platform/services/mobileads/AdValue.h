#pragma once
// What an ad impression earned, as the mobile-ads SDK's paid events report it.
#include <cstdint>
#include <string>

namespace platform {

enum class AdValuePrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

struct AdValue {
    std::int64_t valueMicros = 0;  // millionths of the currency unit
    std::string currencyCode;      // ISO 4217
    AdValuePrecision precision = AdValuePrecision::Unknown;
};

}  // namespace platform
