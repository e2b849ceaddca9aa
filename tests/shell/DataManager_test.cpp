/*
 * Checks how DataManager keeps coins, settings and unlocks in PlayerPrefs, often by writing
 * through one of the two and reading through the other. The calls are static, so what links them
 * is the store, and the tests count on finding it empty at their start. Key names and stored words
 * are spelled out because values already saved depend on them.
 */
#include "shell/DataManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/store/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;
using game::DataManager;

class DataManagerTest : public ::testing::Test {
protected:
    engine::Engine engine;
};

TEST_F(DataManagerTest, FreshInstallDefaults) {
    EXPECT_EQ(DataManager::GetCoins(), 0);
    EXPECT_EQ(DataManager::GetInputControls(), 0);
    EXPECT_EQ(DataManager::GetQualityLevel(), 2);
    EXPECT_EQ(DataManager::GetSoundVolume(), 1.0f);
    EXPECT_EQ(DataManager::GetMusicVolume(), 1.0f);
    EXPECT_EQ(DataManager::GetRank(), 0);
    EXPECT_FALSE(DataManager::CheckVehicleUnlocked("Police Car"));
    EXPECT_EQ(DataManager::GetRewardedCount("Police Car"), 0);
    EXPECT_FALSE(DataManager::IsVehicleUnlocked(3));
}

TEST_F(DataManagerTest, CoinsGoStraightToTheStoreUnderTheirKey) {
    DataManager::AddCoins(150);
    DataManager::AddCoins(-20);
    EXPECT_EQ(DataManager::GetCoins(), 130);
    // The fallback of -1 tells a missing key apart from a stored balance.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 130);
    // Spending more than the balance is the caller's check: the store keeps the sum.
    DataManager::AddCoins(-200);
    EXPECT_EQ(DataManager::GetCoins(), -70);
}

// Sums past a limit stop at it: max - 5 + 10 gives max. The last case must not be clamped, since
// 2147483647 - 2147483648 is exactly -1.
TEST_F(DataManagerTest, AddCoinsSaturatesAtTheIntegerLimits) {
    struct Case {
        int start, add, expected;
    } cases[] = {
        {std::numeric_limits<int>::max() - 5, 10, std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::min() + 5, -10, std::numeric_limits<int>::min()},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), -1},
    };
    for (const auto& c : cases) {
        // Written straight to the store, because AddCoins would add to the balance left by the
        // previous case.
        PlayerPrefs::SetInt("Coins", c.start);
        DataManager::AddCoins(c.add);
        EXPECT_EQ(DataManager::GetCoins(), c.expected) << c.start << " + " << c.add;
    }
}

// Zero is a real setting: quality defaults to 2 and both volumes to 1, so a getter that took 0 for
// "missing" would return the wrong value.
TEST_F(DataManagerTest, SettingsRoundTripIncludingZero) {
    DataManager::SetInputControls(3);
    DataManager::SetQualityLevel(0);
    DataManager::SetSoundVolume(0.0f);
    DataManager::SetMusicVolume(0.35f);
    EXPECT_EQ(DataManager::GetInputControls(), 3);
    EXPECT_EQ(DataManager::GetQualityLevel(), 0);
    EXPECT_EQ(DataManager::GetSoundVolume(), 0.0f);
    EXPECT_EQ(DataManager::GetMusicVolume(), 0.35f);
    EXPECT_EQ(PlayerPrefs::GetFloat("SoundVolume", -1.0f), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel", -1), 0);
}

TEST_F(DataManagerTest, RankIsAFlagThatOnlyEverHoldsOne) {
    DataManager::SetRank();
    // A second call leaves the flag at 1; it does not count up.
    DataManager::SetRank();
    EXPECT_EQ(DataManager::GetRank(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Rank", 0), 1);
}

// The comparison is exact, so other letter case or a trailing space leaves the vehicle locked.
TEST_F(DataManagerTest, VehicleUnlockNeedsTheExactWord) {
    struct Case {
        const char* stored;
        bool unlocked;
    } cases[] = {{"IsUnlocked", true}, {"isunlocked", false}, {"ISUNLOCKED", false},
                 {"Unlocked", false},  {"", false},          {"IsUnlocked ", false}};
    for (const auto& c : cases) {
        PlayerPrefs::SetString("Bike", c.stored);
        EXPECT_EQ(DataManager::CheckVehicleUnlocked("Bike"), c.unlocked) << '"' << c.stored << '"';
    }
    DataManager::SetVehicleUnlocked("Police Car");
    EXPECT_TRUE(DataManager::CheckVehicleUnlocked("Police Car"));
    // The vehicle's name is itself the key, so its case matters as well.
    EXPECT_FALSE(DataManager::CheckVehicleUnlocked("police car"));
    EXPECT_EQ(PlayerPrefs::GetString("Police Car"), "IsUnlocked");
}

TEST_F(DataManagerTest, RewardedCountsArePerVehicle) {
    DataManager::AddRewardedCount("Helicopter");
    EXPECT_EQ(DataManager::GetRewardedCount("Helicopter"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("HelicopterRewardCount", 0), 1);
    DataManager::AddRewardedCount("Helicopter");
    EXPECT_EQ(DataManager::GetRewardedCount("Helicopter"), 2);
    EXPECT_EQ(DataManager::GetRewardedCount("Bike"), 0);
}

// A second scheme beside the named one: the key is "Vehicle" plus the number and the word is
// "Unlocked", not "IsUnlocked". Neither word works in the other scheme, and unlocking 7 must not
// unlock 70.
TEST_F(DataManagerTest, NumberedUnlockScheme) {
    DataManager::UnlockVehicle(7);
    EXPECT_TRUE(DataManager::IsVehicleUnlocked(7));
    EXPECT_FALSE(DataManager::IsVehicleUnlocked(70));
    EXPECT_EQ(PlayerPrefs::GetString("Vehicle7"), "Unlocked");
    PlayerPrefs::SetString("Vehicle8", "IsUnlocked");
    EXPECT_FALSE(DataManager::IsVehicleUnlocked(8));
}

// Stored types are not converted: the text "100" does not become 100 coins, and an integer 0 does
// not mute the sound, which falls back to 1.
TEST_F(DataManagerTest, AValueStoredWithAnotherTypeReadsAsTheDefault) {
    PlayerPrefs::SetString("Coins", "100");
    EXPECT_EQ(DataManager::GetCoins(), 0);
    PlayerPrefs::SetInt("SoundVolume", 0);
    EXPECT_EQ(DataManager::GetSoundVolume(), 1.0f);
}

}  // namespace
