#pragma once
// Reader of the platform's default application preferences, where the consent module leaves the
// standard consent keys ("IABTCF_gdprApplies", "IABTCF_PurposeConsents").
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class IDefaultPreferences {
public:
    virtual ~IDefaultPreferences() = default;

    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    virtual std::optional<int> GetInt(std::string_view key) const = 0;
    std::string GetString(std::string_view key, std::string_view fallback) const {
        return GetString(key).value_or(std::string(fallback));
    }
    int GetInt(std::string_view key, int fallback) const { return GetInt(key).value_or(fallback); }
};

}  // namespace platform
