/*
 * Loads the probe's address and time-out from JSON into a copy of the caller's settings, which
 * replaces the original only after both keys have passed their checks.
 */
#include "services/connectivity/ConnectivitySettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/JsonFile.h"

namespace platform {

bool ConnectivitySettings::Load(const std::string& file, ConnectivitySettings* out, std::string* error) {
    nlohmann::json doc;
    if (!engine::ReadJsonObjectFile(file, &doc, error)) return false;
    ConnectivitySettings s = *out;
    if (auto it = doc.find("probeUrl"); it != doc.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) {
            *error = file + ": 'probeUrl' must be a non-empty text";
            return false;
        }
        s.probeUrl = it->get<std::string>();
    }
    if (auto it = doc.find("probeTimeoutSeconds"); it != doc.end()) {
        // The negated comparison also turns away NaN, and 3600 itself is still accepted.
        if (!it->is_number() || !(it->get<double>() > 0) || it->get<double>() > 3600) {
            *error = file + ": 'probeTimeoutSeconds' must be a number of seconds above 0";
            return false;
        }
        // Rounded to whole milliseconds: 2.5 gives 2500. The upper limit keeps the product within
        // 3,600,000, which fits a 32-bit long.
        s.probeTimeout =
            std::chrono::milliseconds(static_cast<long long>(std::lround(it->get<double>() * 1000.0)));
    }
    *out = s;
    return true;
}

}  // namespace platform
