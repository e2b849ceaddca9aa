/*
 * Extends the common full-screen contract with a Show taking no callback.
 */
#pragma once
#include "services/mobileads/IFullScreenAd.h"

namespace platform {

class IInterstitialAd : public IFullScreenAd {
public:
    virtual void Show() = 0;
};

}  // namespace platform
