#pragma once
// The formats of the mediation SDK, as its stand-in tells them apart for fill and value.
namespace platform {

enum class MediationAdFormat { Banner, Interstitial, RewardedVideo, OfferWall };

inline const char* MediationAdFormatName(MediationAdFormat f) {
    switch (f) {
        case MediationAdFormat::Banner:
            return "Banner";
        case MediationAdFormat::Interstitial:
            return "Interstitial";
        case MediationAdFormat::RewardedVideo:
            return "RewardedVideo";
        case MediationAdFormat::OfferWall:
            return "OfferWall";
    }
    return "Unknown";
}

}  // namespace platform
