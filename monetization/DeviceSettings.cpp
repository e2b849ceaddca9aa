/*
 * Reads the device description from JSON, checks it key by key and copies it into the engine's
 * global values. Install chains the two steps: Load fills a local record, and Apply runs only if
 * Load succeeded, so a bad file leaves the engine's values as they were.
 */
#include "monetization/DeviceSettings.h"

#include <utility>

#include "engine/content/JsonFile.h"

namespace game {

namespace {

struct LanguageName {
    const char* name;
    engine::SystemLanguage value;
};
constexpr LanguageName kLanguages[] = {
    {"English", engine::SystemLanguage::English}, {"German", engine::SystemLanguage::German},
    {"French", engine::SystemLanguage::French},   {"Spanish", engine::SystemLanguage::Spanish},
    {"Turkish", engine::SystemLanguage::Turkish}, {"Unknown", engine::SystemLanguage::Unknown}};

}  // namespace

bool DeviceSettings::Load(const std::string& path, DeviceSettings* out, std::string* error) {
    nlohmann::json doc;
    if (!engine::ReadJsonFile(path, &doc, error)) return false;
    // Writes the message and returns false, so a failed check can end Load in one statement; error
    // must not be null.
    auto bad = [&](const std::string& key, const std::string& what) {
        *error = path + ": '" + key + "' " + what;
        return false;
    };
    if (!doc.is_object()) {
        *error = path + ": not a JSON object";
        return false;
    }
    // Keys absent from the file keep the defaults of this local record. It reaches *out only after
    // the last check, so a failure never leaves *out half filled.
    DeviceSettings s;
    if (doc.contains("systemMemoryMB")) {
        const auto& v = doc["systemMemoryMB"];
        // Tested as long long before the read as int: 4096 passes, while -1, 4096.5 and anything
        // above 1073741824 are refused.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1 << 30)
            return bad("systemMemoryMB", "must be a whole number of megabytes");
        s.systemMemoryMB = v.get<int>();
    }
    if (doc.contains("appVersion")) {
        if (!doc["appVersion"].is_string() || doc["appVersion"].get<std::string>().empty())
            return bad("appVersion", "must be a non-empty text");
        s.appVersion = doc["appVersion"].get<std::string>();
    }
    if (doc.contains("systemLanguage")) {
        const auto& v = doc["systemLanguage"];
        bool found = false;
        // The match is exact, so "english" is refused, and a value that is not a string leaves
        // found false.
        if (v.is_string())
            for (const auto& l : kLanguages)
                if (v.get<std::string>() == l.name) {
                    s.systemLanguage = l.value;
                    found = true;
                }
        if (!found) return bad("systemLanguage", "must be one of English, German, French, Spanish, Turkish, Unknown");
    }
    *out = std::move(s);
    return true;
}

void DeviceSettings::Apply() const {
    engine::SystemInfo::systemMemorySize = systemMemoryMB;
    engine::Application::version = appVersion;
    engine::Application::systemLanguage = systemLanguage;
}

bool DeviceSettings::Install(const std::string& contentRoot, std::string* error) {
    DeviceSettings s;
    if (!Load(contentRoot + "/settings/device.json", &s, error)) return false;
    s.Apply();
    return true;
}

}  // namespace game
