/*
 * Holds text and whole-number preferences in a map behind a mutex and, once PersistTo has named a
 * file, mirrors that map to disk on each change. Until then everything stays in memory. PersistTo
 * merges an existing file into the map, and SaveLocked writes the full map to a temporary file
 * that replaces the old one.
 */
#include "services/mobileads/SimulatedDefaultPreferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/content/JsonFile.h"
#include "engine/core/Debug.h"

namespace platform {
namespace {

// Read as it is written: a number that does not fit is refused, never wrapped.
bool FitsInt(const nlohmann::json& value) {
    // Checked as unsigned first, because a huge value read as signed could wrap into range:
    // 18446744073709551615 would turn into -1 and pass.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    const auto v = value.get<std::int64_t>();
    return v >= INT_MIN && v <= INT_MAX;
}

// One write may take just part of the text, so the loop goes on from the bytes done so far. An
// interrupted call is repeated; a result of zero counts as failure, which avoids looping forever.
bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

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
    // With a file set, the whole map is written before this returns, with the lock held.
    SaveLocked();
}

void SimulatedDefaultPreferences::SetInt(std::string key, int value) {
    std::lock_guard lock(mutex_);
    values_[std::move(key)] = value;
    SaveLocked();
}

void SimulatedDefaultPreferences::Remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    // Saves even if the key was absent.
    SaveLocked();
}

void SimulatedDefaultPreferences::Clear() {
    std::lock_guard lock(mutex_);
    values_.clear();
    SaveLocked();
}

// The file is read into a separate map first, so a refusal leaves both the values and the path
// untouched. A missing file is no error. On failure a message is stored through error, which must
// not be null.
bool SimulatedDefaultPreferences::PersistTo(std::string path, std::string* error) {
    std::map<std::string, std::variant<std::string, int>, std::less<>> loaded;
    if (std::filesystem::exists(path)) {
        nlohmann::json doc;
        if (!engine::ReadJsonFile(path, &doc, error)) return false;
        if (!doc.is_object()) {
            *error = path + ": the default preferences must be a JSON object";
            return false;
        }
        // One bad entry refuses the whole file: a fraction such as 1.5, a boolean, null or a
        // nested value is neither text nor a whole number.
        for (const auto& [key, value] : doc.items()) {
            if (value.is_string())
                loaded[key] = value.get<std::string>();
            else if (value.is_number_integer() && FitsInt(value))
                loaded[key] = value.get<int>();
            else if (value.is_number_integer()) {
                *error = path + ": '" + key + "' is " + value.dump() +
                         ", outside the range of a whole number (" + std::to_string(INT_MIN) + " to " +
                         std::to_string(INT_MAX) + ")";
                return false;
            } else {
                *error = path + ": '" + key + "' is neither a text nor a whole number";
                return false;
            }
        }
    }
    std::lock_guard lock(mutex_);
    // The file wins over memory, and other keys stay: memory {a: 1, b: 2} with file {b: 5} gives
    // {a: 1, b: 5}, which is then saved.
    for (auto& [k, v] : loaded) values_[k] = std::move(v);
    path_ = std::move(path);
    SaveLocked();
    return true;
}

// The caller must hold mutex_. A failure is logged and not returned, so memory keeps the new value
// while the file keeps the old one.
void SimulatedDefaultPreferences::SaveLocked() const {
    if (path_.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        if (std::holds_alternative<int>(v))
            doc[k] = std::get<int>(v);
        else
            doc[k] = std::get<std::string>(v);
    }
    // A fresh file of our own (O_CREAT|O_EXCL under a random name), so nothing planted at a temporary
    // name can turn this write into one through a link, onto another file.
    std::string temp = path_ + ".XXXXXX";
    // Fills in the X characters in place, so temp then holds the real name. Being beside the
    // target keeps the later rename within one directory.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        engine::Debug::LogError("default preferences: cannot create a file beside " + path_ + ": " +
                                std::strerror(errno));
        return;
    }
    // Flushed to disk before the rename, so the final name does not come to stand for contents
    // that a crash could still lose.
    const bool written = WriteAll(fd, doc.dump(2) + "\n") && ::fsync(fd) == 0;
    // Kept now, because close and unlink may overwrite errno.
    const int why = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        engine::Debug::LogError("default preferences: cannot write " + temp + ": " + std::strerror(why));
        return;
    }
    // The rename swaps the file in one step, so a reader finds either the old contents or the new,
    // not a half-written mix.
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        const int renameWhy = errno;
        ::unlink(temp.c_str());
        engine::Debug::LogError("default preferences: cannot replace " + path_ + ": " +
                                std::strerror(renameWhy));
    }
}

}  // namespace platform
