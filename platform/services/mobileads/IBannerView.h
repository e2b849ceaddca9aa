#pragma once
// A banner view of the mobile-ads SDK (standard, adaptive, MREC or collapsible). A view is visible
// from its creation until hidden; once loaded, a visible view occupies its screen rectangle.
// Events arrive on the SDK's thread.
#include <functional>

#include "services/mobileads/AdError.h"
#include "services/mobileads/AdPosition.h"
#include "services/mobileads/AdRequest.h"
#include "services/mobileads/AdSize.h"
#include "services/mobileads/AdValue.h"
#include "services/mobileads/ScreenRect.h"

namespace platform {

struct BannerViewEvents {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;
    std::function<void()> onImpression;
    std::function<void(const AdValue&)> onPaid;
};

class IBannerView {
public:
    virtual ~IBannerView() = default;

    virtual void SetEvents(BannerViewEvents events) = 0;
    // A new load replaces the result of one still in flight.
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // No event follows; the view never shows again.
    virtual void Destroy() = 0;

    virtual bool IsLoaded() const = 0;
    virtual bool IsVisible() const = 0;
    // Loaded with a "collapsible" extra of "top" or "bottom".
    virtual bool IsCollapsible() const = 0;
    virtual AdSize Size() const = 0;
    virtual AdPosition Position() const = 0;
    // The screen area it covers now: empty unless loaded, visible and not destroyed.
    virtual ScreenRect Rect() const = 0;
};

}  // namespace platform
