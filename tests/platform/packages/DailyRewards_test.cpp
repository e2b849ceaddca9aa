/*
 * Checks daily claims against a calendar the test controls, through the handler calls, the stored
 * preferences, the shown text and the trace records. The fixture boots a scene with a three-day
 * reward table and steps one frame, so the package is ready before a test claims. Changing the day
 * number stands in for time passing, and the collected claims show which table day each success
 * paid. The last test uses the default calendar and the virtual clock instead.
 */
#include "packages/DailyRewards.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/store/PlayerPrefs.h"

namespace {

using namespace engine;
using platform::DailyRewards;

class DailyRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads the field on each call, so a test moves the calendar just by changing
        // today.
        DailyRewards::SetCalendar([this] { return today; });
        auto scene = [this](Scene&, std::string*) {
            auto* go = GameObject::Create("DailyRewards");
            package = go->AddComponent<DailyRewards>();
            package->rewards = {{"Coins", 100}, {"Coins", 250}, {"Gems", 5}};
            package->dayText.reset(GameObject::Create("DayText")->AddComponent<Text>());
            package->onClaimPrize.Add(
                Delegate<int>::Lambda(this, "claims", [this](int d) { claims.push_back(d); }));
            return true;
        };
        SceneManager::SetBuildList({{"Menu", scene}});
        trace::StartCapture();
        ASSERT_TRUE(engine.Boot(0));
        engine.StepFrame();
    }
    void TearDown() override { trace::StopCapture(); }

    Engine engine;
    std::int64_t today = 20000;
    DailyRewards* package = nullptr;
    std::vector<int> claims;
};

TEST_F(DailyRewardsTest, AClaimNoHandlerTakesIsNotSpent) {
    package->onClaimPrize.Clear();
    EXPECT_FALSE(package->TryClaimPrize());
    // A refused claim must store nothing, or the player would lose the day's reward without
    // receiving it.
    EXPECT_FALSE(PlayerPrefs::HasKey(DailyRewards::kLastClaimKey) || PlayerPrefs::HasKey(DailyRewards::kDayKey));
    EXPECT_TRUE(trace::Captured("daily_reward_claim").empty());
    EXPECT_EQ(package->dayText->text, "Day 1");
}

TEST_F(DailyRewardsTest, OneClaimPerCalendarDayClimbingTheTable) {
    EXPECT_EQ(DailyRewards::Instance(), package);
    EXPECT_EQ(package->dayText->text, "Day 1");
    EXPECT_TRUE(package->TryClaimPrize());
    EXPECT_FALSE(package->TryClaimPrize());  // same day
    EXPECT_EQ(package->dayText->text, "Come back tomorrow");
    for (int i = 0; i < 3; ++i) {
        ++today;
        EXPECT_TRUE(package->TryClaimPrize());
    }
    // Three days in the table: the fourth consecutive claim starts it over.
    EXPECT_EQ(claims, (std::vector<int>{1, 2, 3, 1}));
    auto records = trace::Captured("daily_reward_claim");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[2]["day"], 3);
    EXPECT_EQ(records[2]["unit"], "Gems");
    EXPECT_EQ(records[2]["reward"], 5);
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewards::kDayKey), 1);
    // The first claim was on day 20000 and three more days followed, which gives 20003. The stored
    // table day is back at 1 after the wrap.
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewards::kLastClaimKey), 20003);
}

TEST_F(DailyRewardsTest, AMissedDayStartsOverAndABackwardCalendarWaits) {
    package->ClaimPrize();
    ++today;
    package->ClaimPrize();
    // The last claim was on 20001 and today becomes 20003, so day 20002 was missed and the climb
    // restarts at 1.
    today += 2;
    EXPECT_EQ(package->NextDay(), 1);
    package->ClaimPrize();
    // The calendar is now at 19998, before the last claim on 20003, so claims wait and do not
    // count as a new day.
    today -= 5;
    EXPECT_FALSE(package->CanClaim());
    EXPECT_FALSE(package->TryClaimPrize());
    EXPECT_EQ(claims, (std::vector<int>{1, 2, 1}));
}

TEST_F(DailyRewardsTest, RewardsOutsideTheTableAreNothingAndAnEmptyTableRefusesClaims) {
    EXPECT_EQ(package->GetReward(2).reward, 250);
    // Reward days count from 1, so with three entries 0 and 4 lie just outside the table at either
    // end.
    for (int day : {0, -1, 4}) {
        EXPECT_EQ(package->GetReward(day).reward, 0) << day;
        EXPECT_EQ(package->GetReward(day).unit, "") << day;
    }
    package->rewards.clear();
    EXPECT_FALSE(package->TryClaimPrize());
    EXPECT_TRUE(claims.empty());
}

TEST(DailyRewardsCalendarTest, TheVirtualClockAdvancesTheDefaultCalendarByWholeDays) {
    Engine engine;
    std::int64_t first = DailyRewards::Today();
    // A day has 86400 seconds: this stops one second short of the change, and the two seconds
    // added later reach 86401, just past it.
    engine.virtualClock()->Advance(86399.0);
    engine.StepFrame();
    EXPECT_EQ(DailyRewards::Today(), first);
    engine.virtualClock()->Advance(2.0);
    EXPECT_EQ(DailyRewards::Today(), first + 1);
}

}  // namespace
