#pragma once
// What interstitial, rewarded and app-open ads of the mobile-ads SDK have in common. A loaded ad is
// shown at most once; while shown it stays open until it closes. Events arrive on the SDK's thread,
// in the order opened, impression, paid, (reward), closed.
#include <functional>
#include <string>

#include "services/mobileads/AdError.h"
#include "services/mobileads/AdValue.h"

namespace platform {

struct FullScreenAdEvents {
    std::function<void()> onOpened;
    std::function<void()> onImpression;
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onClicked;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailedToShow;
};

class IFullScreenAd {
public:
    virtual ~IFullScreenAd() = default;

    virtual void SetEvents(FullScreenAdEvents events) = 0;
    virtual const std::string& AdUnitId() const = 0;
    // Loaded, not yet shown, not expired, not destroyed.
    virtual bool CanShow() const = 0;
    virtual void Destroy() = 0;
};

}  // namespace platform
