#pragma once
// In-memory default preferences, written by the consent stand-in (and by tests). Thread-safe.
#include <map>
#include <mutex>
#include <variant>

#include "services/mobileads/IDefaultPreferences.h"

namespace platform {

class SimulatedDefaultPreferences final : public IDefaultPreferences {
public:
    using IDefaultPreferences::GetInt;
    using IDefaultPreferences::GetString;

    std::optional<std::string> GetString(std::string_view key) const override;
    std::optional<int> GetInt(std::string_view key) const override;

    void SetString(std::string key, std::string value);
    void SetInt(std::string key, int value);
    void Remove(std::string_view key);
    void Clear();

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::variant<std::string, int>, std::less<>> values_;
};

}  // namespace platform
