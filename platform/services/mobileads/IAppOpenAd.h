/*
 * Adds a Show without arguments to the shared full-screen ad interface.
 */
#pragma once
#include "services/mobileads/IFullScreenAd.h"

namespace platform {

class IAppOpenAd : public IFullScreenAd {
public:
    virtual void Show() = 0;
};

}  // namespace platform
