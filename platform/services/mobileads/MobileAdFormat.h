#pragma once
// The ad formats of the mobile-ads SDK, as its stand-in tells them apart for fill and value.
namespace platform {

enum class MobileAdFormat { Banner, Mrec, Interstitial, Rewarded, AppOpen };

inline const char* MobileAdFormatName(MobileAdFormat format) {
    switch (format) {
        case MobileAdFormat::Banner: return "Banner";
        case MobileAdFormat::Mrec: return "Mrec";
        case MobileAdFormat::Interstitial: return "Interstitial";
        case MobileAdFormat::Rewarded: return "Rewarded";
        case MobileAdFormat::AppOpen: return "AppOpen";
    }
    return "Unknown";
}

}  // namespace platform
