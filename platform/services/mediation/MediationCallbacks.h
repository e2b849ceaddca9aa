/*
 * Groups the handlers in one copyable struct, so the whole set can be swapped at once and an event
 * delivered from a copy, with no lock held. Interstitial and video have parallel sets; video adds
 * a completion event.
 */
#pragma once
// The mediation SDK's events, one handler each; an empty handler is not called. Every event
// arrives on the SDK's own thread.
#include <functional>
#include <string>

#include "services/mediation/MediationAdRecord.h"

namespace platform {

struct MediationCallbacks {
    using Ready = std::function<void(const std::string& network, double ecpm)>;
    using Fail = std::function<void(const std::string& error)>;
    using Network = std::function<void(const std::string& network)>;
    using Impression = std::function<void(const MediationAdRecord& ad)>;
    using Plain = std::function<void()>;
    using StatusChange = std::function<void(int state)>;

    // The ecpm is per thousand impressions: a revenue of 0.002 an impression is reported as 2.
    Ready onBannerReady;
    Fail onBannerFail;
    Network onBannerClick;
    Impression onBannerImpression;

    Ready onInterstitialReady;
    Fail onInterstitialFail;
    Plain onInterstitialShow;
    Plain onInterstitialFailToShow;
    Network onInterstitialClick;
    Plain onInterstitialDismiss;
    Impression onInterstitialImpression;
    // The int is a MediationAdState value, for example 2 for Ready.
    StatusChange onInterstitialStatusChange;

    Ready onVideoReady;
    Fail onVideoFail;
    Plain onVideoShow;
    Plain onVideoFailToShow;
    Network onVideoClick;
    // Comes before onVideoDismiss, and only when the video was watched to the end.
    Plain onVideoComplete;
    Plain onVideoDismiss;
    StatusChange onVideoStatusChange;
    Impression onVideoImpression;

    std::function<void(const std::string& network, const std::string& currency, double amount)>
        onVirtualCurrencyDidSpend;
    std::function<void(const std::string& consentStatus)> onPrivacyConsentRequired;
};

}  // namespace platform
