#pragma once
// Ad switches and delays that can be tuned remotely; the defaults apply until a fetch succeeds.
#include <string>
#include <string_view>

namespace game {

struct AdsRemoteSettings {
    bool ShowAdmobBanner = true;
    bool ShowInternetPopup = true;
    bool ShowMediationOn2GB = true;
    int NextInterstitialDelay = 10;
    int InGameInterstitialDelay = 60;
    int RelexPanelDelayTime = 50;

    // Compact JSON, keys in field order.
    std::string ToJson() const;
    // Starts from the defaults and overwrites each field whose key is present; unknown keys are
    // ignored, a negative delay keeps its default. Throws std::runtime_error naming the key when the
    // text is not a JSON object or a value has the wrong type.
    static AdsRemoteSettings FromJson(std::string_view text);

    bool operator==(const AdsRemoteSettings&) const = default;
};

}  // namespace game
