#pragma once
// The platform's default preferences, written by the consent stand-in (and by tests). In memory, or
// kept in a file of their own (never the saved progress): each change rewrites it whole, through a
// fresh temporary file (never an existing name, never through a link) and a rename, so a run killed
// mid-write leaves the old file or the new one.
// Thread-safe.
#include <map>
#include <string>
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

    // Reads the file (a missing one is an empty store) and keeps every later change there. False
    // with an error naming the file when it cannot be read or is malformed (not an object, a value
    // neither text nor a whole number, a number outside int's range); the store then stays in memory
    // only and the file is left as it is.
    bool PersistTo(std::string path, std::string* error);

private:
    void SaveLocked() const;

    mutable std::mutex mutex_;
    std::string path_;
    std::map<std::string, std::variant<std::string, int>, std::less<>> values_;
};

}  // namespace platform
