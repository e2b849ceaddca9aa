#pragma once
// What the mediation SDK is started with: the game's application and zone ids per platform, the
// privacy values (texts "1"/"0", empty when not known) and three switches.
#include <string>

namespace platform {

struct MediationConfig {
    std::string applicationIdAndroid;
    std::string applicationIdIOS;
    std::string bannerIdAndroid;
    std::string bannerIdIOS;
    std::string interstitialIdAndroid;
    std::string interstitialIdIOS;
    std::string rewardedVideoIdAndroid;
    std::string rewardedVideoIdIOS;
    std::string offerWallIdAndroid;
    std::string offerWallIdIOS;

    std::string userConsent;
    std::string subjectToGDPR;
    std::string subjectToCCPA;
    std::string canRequestAds;
    std::string isUserChild;

    bool testMode = false;
    bool verboseLogging = false;
    bool prefetchOnStart = false;

    bool operator==(const MediationConfig&) const = default;
};

}  // namespace platform
