#pragma once
// The kit's ad formats. Their names travel as text in revenue reports, so the spelling is fixed.
#include <string>

namespace game {

enum class AdFormat {
    Banner = 0,
    MREC = 1,
    Interstitial = 2,
    Rewarded = 3,
    AppOpen = 4,
    NativeAd = 5,
    RewardedInt = 6,
    Collapsible = 7
};

// The value's name; a value outside the list reads as its number, so a report never goes out blank.
inline std::string AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::MREC:
            return "MREC";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::AppOpen:
            return "AppOpen";
        case AdFormat::NativeAd:
            return "NativeAd";
        case AdFormat::RewardedInt:
            return "RewardedInt";
        case AdFormat::Collapsible:
            return "Collapsible";
    }
    return std::to_string(static_cast<int>(format));
}

}  // namespace game
