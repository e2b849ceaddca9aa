#pragma once
#include <functional>

#include "services/mobileads/AdReward.h"
#include "services/mobileads/IFullScreenAd.h"

namespace platform {

class IRewardedAd : public IFullScreenAd {
public:
    virtual AdReward Reward() const = 0;
    // onUserEarnedReward runs (on the SDK's thread) when the user has watched enough, before closed.
    virtual void Show(std::function<void(const AdReward&)> onUserEarnedReward) = 0;
};

}  // namespace platform
