#pragma once
// What every ad-network adapter of the kit offers the ad manager.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

class AdNetworkBase : public engine::Component {
    ENGINE_COMPONENT(AdNetworkBase)
public:
    virtual void Initialize() = 0;
    virtual bool HasInterstitial(bool doRequest) = 0;
    virtual bool HasRewarded(bool doRequest) = 0;

    bool IsInitialized() const { return isInitialized; }

protected:
    // The SDK finished its start-up and the ad units are assigned; shows and queries wait for it.
    bool isInitialized = false;
};

}  // namespace game
