#include "services/mobileads/SimulatedDefaultPreferences.h"

namespace platform {

// A key of the other type reads as absent, as on the platform.
std::optional<std::string> SimulatedDefaultPreferences::GetString(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
    return std::get<std::string>(it->second);
}

std::optional<int> SimulatedDefaultPreferences::GetInt(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return std::nullopt;
    return std::get<int>(it->second);
}

void SimulatedDefaultPreferences::SetString(std::string key, std::string value) {
    std::lock_guard lock(mutex_);
    values_[std::move(key)] = std::move(value);
}

void SimulatedDefaultPreferences::SetInt(std::string key, int value) {
    std::lock_guard lock(mutex_);
    values_[std::move(key)] = value;
}

void SimulatedDefaultPreferences::Remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void SimulatedDefaultPreferences::Clear() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

}  // namespace platform
