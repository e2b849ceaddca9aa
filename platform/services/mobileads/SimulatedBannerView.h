#pragma once
// The mobile-ads stand-in's banner view. It earns one impression (and its paid event) per loaded ad,
// the first time that ad is visible.
#include <memory>
#include <mutex>
#include <optional>

#include "services/mobileads/IBannerView.h"
#include "services/mobileads/MobileAdFormat.h"

namespace platform {

class MobileAdsRuntime;

class SimulatedBannerView final : public IBannerView,
                                  public std::enable_shared_from_this<SimulatedBannerView> {
public:
    SimulatedBannerView(std::weak_ptr<MobileAdsRuntime> runtime, std::string adUnitId, AdSize size,
                        AdPosition position, int x, int y);

    void SetEvents(BannerViewEvents events) override;
    void Load(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    bool IsLoaded() const override;
    bool IsVisible() const override;
    bool IsCollapsible() const override;
    AdSize Size() const override;
    AdPosition Position() const override { return position_; }
    ScreenRect Rect() const override;

    // For a front end: a collapsible banner covers more of the screen until it collapses.
    bool IsExpanded() const;
    void Collapse();
    const std::string& AdUnitId() const { return adUnitId_; }
    bool IsDestroyed() const;

private:
    MobileAdFormat Format() const;
    void FinishLoad(unsigned generation, std::optional<AdError> error, AdValue value, bool collapsible);
    void DeliverImpression(AdValue value);
    void TraceImpression() const;

    std::weak_ptr<MobileAdsRuntime> runtime_;
    const std::string adUnitId_;
    const AdSize size_;
    const AdPosition position_;
    const int x_;
    const int y_;

    mutable std::mutex mutex_;
    BannerViewEvents events_;
    unsigned generation_ = 0;
    bool loaded_ = false;
    bool visible_ = true;
    bool destroyed_ = false;
    bool collapsible_ = false;
    bool expanded_ = false;
    bool impressionDone_ = false;
    AdValue value_;
};

}  // namespace platform
