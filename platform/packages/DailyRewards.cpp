/*
 * Hands out one table reward per calendar day, with its lasting state held in two PlayerPrefs
 * integers. CanClaim and NextDay derive their answers from those integers and Today. TryClaimPrize
 * writes them, then redraws the label and button and raises onClaimPrize. Awake publishes the
 * component as the instance, and Start draws the first state.
 */
#include "packages/DailyRewards.h"

#include <chrono>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Trace.h"
#include "engine/store/PlayerPrefs.h"

namespace platform {

using engine::PlayerPrefs;

namespace {
engine::Ref<DailyRewards> g_instance;
std::function<std::int64_t()> g_calendar;
engine::StaticReset g_reset([] {
    g_instance.reset();
    g_calendar = nullptr;
});

// 2026-01-01: the date a virtual clock starts on.
constexpr std::int64_t kVirtualFirstDay = 20454;
constexpr double kSecondsPerDay = 86400.0;
constexpr int kNeverClaimed = -1;
}  // namespace

void DailyReward::Reflect(engine::TypeBuilder<DailyReward>& t) {
    t.Field("unit", &DailyReward::unit).Field("reward", &DailyReward::reward);
}

void DailyRewards::Reflect(engine::TypeBuilder<DailyRewards>& t) {
    t.Field("rewards", &DailyRewards::rewards)
        .Field("dayText", &DailyRewards::dayText)
        .Field("claimButton", &DailyRewards::claimButton)
        .Method("ClaimPrize", &DailyRewards::ClaimPrize);
}
ENGINE_REGISTER_COMPONENT(DailyRewards);

DailyRewards* DailyRewards::Instance() { return g_instance.get(); }

std::int64_t DailyRewards::Today() {
    if (g_calendar) return g_calendar();
    engine::Engine* e = engine::Engine::TryCurrent();
    // The fraction of a day is cut off: 90000 virtual seconds are 1.04 days, which gives day
    // 20455.
    if (e && e->virtualClock())
        return kVirtualFirstDay + static_cast<std::int64_t>(e->realTime() / kSecondsPerDay);
    using namespace std::chrono;
    return floor<days>(system_clock::now()).time_since_epoch().count();
}

void DailyRewards::SetCalendar(std::function<std::int64_t()> today) { g_calendar = std::move(today); }

void DailyRewards::Awake() { g_instance.reset(this); }

void DailyRewards::Start() { Refresh(); }

void DailyRewards::OnDestroy() {
    // A newer component may have taken the slot in its own Awake, so only the current holder
    // clears it.
    if (g_instance.get() == this) g_instance.reset();
}

DailyReward DailyRewards::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) return DailyReward{"", 0};
    return rewards[static_cast<size_t>(day - 1)];
}

bool DailyRewards::CanClaim() const {
    if (rewards.empty()) return false;
    const int last = PlayerPrefs::GetInt(kLastClaimKey, kNeverClaimed);
    // A calendar set back before the last claim waits until that day has passed again.
    return last == kNeverClaimed || Today() > last;
}

int DailyRewards::NextDay() const {
    if (rewards.empty()) return 0;
    const int last = PlayerPrefs::GetInt(kLastClaimKey, kNeverClaimed);
    const int day = PlayerPrefs::GetInt(kDayKey, 0);
    const std::int64_t today = Today();
    // With a last claim on day 100, day 101 continues the streak and day 102 starts over. The day
    // < 1 test covers a missing or unusable counter.
    if (last == kNeverClaimed || today > last + 1 || day < 1) return 1;  // first claim or a missed day
    if (today == last) return day;                                       // claimed today already
    // In a table of 7, day 3 leads to 4, and day 7 gives 7 % 7 + 1 = 1.
    return day % static_cast<int>(rewards.size()) + 1;
}

bool DailyRewards::TryClaimPrize() {
    if (!CanClaim()) {
        engine::Debug::Log("[DailyRewards] Today's reward was claimed already.");
        return false;
    }
    // A claim nobody pays out would spend the day for nothing: it stays open until a handler listens.
    if (onClaimPrize.empty()) {
        engine::Debug::LogWarning("[DailyRewards] Nothing pays out the reward yet; today's claim stays open.");
        return false;
    }
    // Must be read before the writes below: once the last claim is today, NextDay returns the
    // stored day instead of the following one.
    const int day = NextDay();
    PlayerPrefs::SetInt(kDayKey, day);
    PlayerPrefs::SetInt(kLastClaimKey, static_cast<int>(Today()));
    const DailyReward r = GetReward(day);
    engine::trace::Emit("daily_reward_claim", {{"day", day}, {"unit", r.unit}, {"reward", r.reward}});
    // The claim is already stored here, so the button goes dark and a handler that tries to claim
    // again is refused.
    Refresh();
    onClaimPrize.Invoke(day);
    return true;
}

void DailyRewards::Refresh() {
    const bool can = CanClaim();
    if (dayText) dayText->text = can ? "Day " + std::to_string(NextDay()) : std::string("Come back tomorrow");
    if (claimButton) claimButton->interactable = can;
}

}  // namespace platform
