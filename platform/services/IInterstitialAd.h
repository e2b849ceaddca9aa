/*
 * Adds a parameterless Show, left to implementers, to the full-screen ad interface.
 */
#pragma once
#include "services/IFullScreenAd.h"

namespace platform {

class IInterstitialAd : public IFullScreenAd {
public:
    virtual void Show() = 0;
};

}  // namespace platform
