/*
 * Parses the text once in the constructor and then copies single keys into the caller's fields. An
 * absent key leaves its field alone, which is how a record keeps its defaults; a present key of
 * the wrong type throws. Keys that are never asked for are ignored.
 */
#include "monetization/RemoteSettingsReader.h"

#include <limits>
#include <stdexcept>

#include "engine/content/JsonFile.h"
#include "engine/core/Debug.h"

namespace game {

RemoteSettingsReader::RemoteSettingsReader(std::string_view record, std::string_view text) : record_(record) {
    // Bounded: the text comes from the network or from a cache it filled.
    std::string why;
    if (!engine::ParseJson(text, &doc_, &why))
        throw std::runtime_error(record_ + ": not valid JSON (" + why + ")");
    if (!doc_.is_object())
        throw std::runtime_error(record_ + ": expected a JSON object, got " + doc_.type_name());
}

void RemoteSettingsReader::Read(const char* key, bool* field) const {
    auto it = doc_.find(key);
    if (it == doc_.end()) return;
    // No conversion is made: 1 or "true" is refused, and so is null, because a key holding null
    // still counts as present.
    if (!it->is_boolean())
        throw std::runtime_error(record_ + ": '" + key + "' must be true or false, not " + it->dump());
    *field = it->get<bool>();
}

void RemoteSettingsReader::Read(const char* key, int* field) const {
    auto it = doc_.find(key);
    if (it == doc_.end()) return;
    bool fits = false;
    // Unsigned comes first because is_number_integer is true for unsigned values too. Read as
    // int64, 18446744073709551615 would become -1 and pass the range test; compared as uint64 it
    // is refused.
    if (it->is_number_unsigned())
        fits = it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    else if (it->is_number_integer())
        fits = it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
               it->get<std::int64_t>() <= std::numeric_limits<int>::max();
    // Still false for strings, booleans and floating-point numbers, so 3.0 is refused even though
    // its value is whole.
    if (!fits)
        throw std::runtime_error(record_ + ": '" + key + "' must be a whole number from " +
                                 std::to_string(std::numeric_limits<int>::min()) + " to " +
                                 std::to_string(std::numeric_limits<int>::max()) + ", not " + it->dump());
    *field = static_cast<int>(it->get<std::int64_t>());
}

void RemoteSettingsReader::ReadNonNegative(const char* key, int* field) const {
    // Reads into a copy so the default survives a negative value: with a default of 80 and a JSON
    // value of -5, the copy becomes -5, the warning names both, and the field stays 80. A wrong
    // type still throws from Read.
    int value = *field;
    Read(key, &value);
    if (value < 0) {
        engine::Debug::LogWarning(record_ + ": '" + key + "' is negative (" + std::to_string(value) +
                                  "), default " + std::to_string(*field) + " used");
        return;
    }
    *field = value;
}

}  // namespace game
