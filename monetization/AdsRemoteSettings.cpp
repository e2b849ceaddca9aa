/*
 * Turns the remotely tunable ad settings into JSON text and back. Both directions spell out the
 * same key strings, so a key renamed on one side alone would no longer survive a round trip: its
 * field would fall back to the default.
 */
#include "monetization/AdsRemoteSettings.h"

#include <nlohmann/json.hpp>

#include "monetization/RemoteSettingsReader.h"

namespace game {

std::string AdsRemoteSettings::ToJson() const {
    nlohmann::ordered_json j;
    // ordered_json keeps insertion order, so the order of these assignments is the key order of
    // the output.
    j["ShowAdmobBanner"] = ShowAdmobBanner;
    j["ShowInternetPopup"] = ShowInternetPopup;
    j["ShowMediationOn2GB"] = ShowMediationOn2GB;
    j["NextInterstitialDelay"] = NextInterstitialDelay;
    j["InGameInterstitialDelay"] = InGameInterstitialDelay;
    j["RelexPanelDelayTime"] = RelexPanelDelayTime;
    return j.dump();
}

AdsRemoteSettings AdsRemoteSettings::FromJson(std::string_view text) {
    RemoteSettingsReader r("AdsRemoteSettings", text);
    AdsRemoteSettings s;
    r.Read("ShowAdmobBanner", &s.ShowAdmobBanner);
    r.Read("ShowInternetPopup", &s.ShowInternetPopup);
    r.Read("ShowMediationOn2GB", &s.ShowMediationOn2GB);
    r.ReadNonNegative("NextInterstitialDelay", &s.NextInterstitialDelay);
    r.ReadNonNegative("InGameInterstitialDelay", &s.InGameInterstitialDelay);
    r.ReadNonNegative("RelexPanelDelayTime", &s.RelexPanelDelayTime);
    return s;
}

}  // namespace game
