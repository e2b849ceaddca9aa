#pragma once
// Reads one flat JSON object of remote settings into a record's fields, with errors that name the
// record and the key.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

class RemoteSettingsReader {
public:
    // Throws std::runtime_error("<record>: ...") unless text is a JSON object (within the nesting limit
    // of outside JSON, and every number within a double's range).
    RemoteSettingsReader(std::string_view record, std::string_view text);

    // Overwrites *field when key is present; a wrong type, or a number the field cannot hold exactly,
    // throws.
    void Read(const char* key, bool* field) const;
    void Read(const char* key, int* field) const;
    // As Read, but a negative value keeps *field.
    void ReadNonNegative(const char* key, int* field) const;

private:
    std::string record_;
    nlohmann::json doc_;
};

}  // namespace game
