#pragma once
// The daily-rewards package: a table of rewards, one per day, and a claim button. Claims on
// consecutive calendar days climb the table; a missed day starts over at day 1, and after the
// last day the table starts over. The day counter and the day of the last claim are kept in the
// key-value store under the package's own keys; the calendar is injectable.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/UI.h"

namespace platform {

struct DailyReward {
    std::string unit = "Coins";
    int reward = 0;
    static void Reflect(engine::TypeBuilder<DailyReward>& t);
};

class DailyRewards final : public engine::Component {
    ENGINE_COMPONENT(DailyRewards)
public:
    static inline constexpr const char* kDayKey = "DailyRewards.Day";  // int: last claimed day, 1..N
    static inline constexpr const char* kLastClaimKey =
        "DailyRewards.LastClaimDate";  // int: its calendar day

    // The live package singleton; none before its object exists.
    static DailyRewards* Instance();

    std::vector<DailyReward> rewards;   // day 1 first
    engine::Ref<engine::Text> dayText;  // "Day N" of the next claim, or "Come back tomorrow"
    engine::Ref<engine::Button> claimButton;

    // The claim event: the day just claimed, 1-based.
    engine::Event<int> onClaimPrize;

    // The reward of `day` (1-based); a day outside the table has no unit and 0.
    DailyReward GetReward(int day) const;
    // Whether today's reward is still to be claimed, and the day it would be.
    bool CanClaim() const;
    int NextDay() const;
    // Bound to the claim button: stores the day, traces the claim and raises onClaimPrize.
    void ClaimPrize() { TryClaimPrize(); }
    // The same; refused (false) when today's reward was claimed already or the table is empty.
    bool TryClaimPrize();

    // Days since 1970-01-01 in UTC. By default the system calendar, or, while the engine runs on its
    // virtual clock, a fixed date advanced by the virtual time, so headless runs repeat exactly.
    static std::int64_t Today();
    // Replaces the calendar (tests); an empty function restores the default.
    static void SetCalendar(std::function<std::int64_t()> today);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();
};

}  // namespace platform
