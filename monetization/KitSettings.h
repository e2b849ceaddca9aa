#pragma once
// The kit's settings file, content/settings/ads.json: the mobile-ads SDK's application id
// ("mobileAds"), and the ad-unit ids ("adUnits") and mediation zone ids ("mediation") that fill
// whatever a scene leaves blank. Each section is an object of texts.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

class KitSettings {
public:
    // Reads and checks the file. False with an error naming the file, and the key when one is bad.
    static bool Load(const std::string& path, KitSettings* out, std::string* error);

    // The text at section.key; empty when absent.
    std::string Value(std::string_view section, std::string_view key) const;

    // The settings of this run: those the runner installed once it had read them, else the content
    // folder's file, read on first use (a missing or broken file is logged and reads as empty).
    // Both last until the next engine.
    static const KitSettings& Current();
    static void Install(KitSettings settings);

private:
    nlohmann::json doc_ = nlohmann::json::object();
};

}  // namespace game
