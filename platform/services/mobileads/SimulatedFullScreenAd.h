#pragma once
// The mobile-ads stand-in's interstitial, rewarded and app-open ads. One session per loaded ad
// carries its lifecycle: loaded -> open (opened, impression, paid) -> closed ((reward), closed).
#include <memory>
#include <mutex>
#include <optional>

#include "services/mobileads/IAppOpenAd.h"
#include "services/mobileads/IInterstitialAd.h"
#include "services/mobileads/IRewardedAd.h"
#include "services/mobileads/MobileAdFormat.h"

namespace platform {

class MobileAdsRuntime;

class FullScreenAdSession : public std::enable_shared_from_this<FullScreenAdSession> {
public:
    FullScreenAdSession(std::weak_ptr<MobileAdsRuntime> runtime, MobileAdFormat format, std::string adUnitId,
                        AdValue value, AdReward reward, std::chrono::milliseconds loadedAt);

    void SetEvents(FullScreenAdEvents events);
    const std::string& AdUnitId() const { return adUnitId_; }
    MobileAdFormat Format() const { return format_; }
    bool CanShow() const;
    void Show(std::function<void(const AdReward&)> onReward);
    void Destroy();
    // Ends the open ad (its timer ran out, or the user closed it); the reward only when watched to the end.
    void Finish(bool watchedToEnd);

private:
    enum class Phase { Loaded, Open, Closed, Destroyed };
    std::optional<AdError> ShowErrorLocked(const MobileAdsRuntime& runtime) const;
    void FailToShow(MobileAdsRuntime& runtime, AdError error);

    std::weak_ptr<MobileAdsRuntime> runtime_;
    const MobileAdFormat format_;
    const std::string adUnitId_;
    const AdValue value_;
    const AdReward reward_;
    const std::chrono::milliseconds loadedAt_;

    mutable std::mutex mutex_;
    Phase phase_ = Phase::Loaded;
    FullScreenAdEvents events_;
    std::function<void(const AdReward&)> onReward_;
};

// The three ad objects handed to the caller; each forwards to its session.
template <class Interface>
class SimulatedFullScreenAdOf : public Interface {
public:
    explicit SimulatedFullScreenAdOf(std::shared_ptr<FullScreenAdSession> session)
        : session_(std::move(session)) {}
    void SetEvents(FullScreenAdEvents events) override { session_->SetEvents(std::move(events)); }
    const std::string& AdUnitId() const override { return session_->AdUnitId(); }
    bool CanShow() const override { return session_->CanShow(); }
    void Destroy() override { session_->Destroy(); }

protected:
    std::shared_ptr<FullScreenAdSession> session_;
};

class SimulatedInterstitialAd final : public SimulatedFullScreenAdOf<IInterstitialAd> {
public:
    using SimulatedFullScreenAdOf::SimulatedFullScreenAdOf;
    void Show() override { session_->Show({}); }
};

class SimulatedAppOpenAd final : public SimulatedFullScreenAdOf<IAppOpenAd> {
public:
    using SimulatedFullScreenAdOf::SimulatedFullScreenAdOf;
    void Show() override { session_->Show({}); }
};

class SimulatedRewardedAd final : public SimulatedFullScreenAdOf<IRewardedAd> {
public:
    SimulatedRewardedAd(std::shared_ptr<FullScreenAdSession> session, AdReward reward)
        : SimulatedFullScreenAdOf(std::move(session)), reward_(std::move(reward)) {}
    AdReward Reward() const override { return reward_; }
    void Show(std::function<void(const AdReward&)> onUserEarnedReward) override {
        session_->Show(std::move(onUserEarnedReward));
    }

private:
    AdReward reward_;
};

}  // namespace platform
