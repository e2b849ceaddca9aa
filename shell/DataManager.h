#pragma once
// The one gateway to the player's saved progress. Holds nothing in memory: every call goes
// straight to the key-value store, so each scene reads what the last one wrote.
#include <string>

namespace game {

class DataManager {
public:
    DataManager() = delete;

    static int GetCoins();
    // Saturates at the 32-bit limits instead of wrapping around.
    static void AddCoins(int number);

    static void SetInputControls(int inputNumber);
    static int GetInputControls();
    static void SetQualityLevel(int inputNumber);
    static int GetQualityLevel();
    static void SetSoundVolume(float inputNumber);
    static float GetSoundVolume();
    static void SetMusicVolume(float inputNumber);
    static float GetMusicVolume();

    static void SetRank();
    static int GetRank();

    static bool CheckVehicleUnlocked(const std::string& vehicleName);
    static void SetVehicleUnlocked(const std::string& vehicleName);
    static int GetRewardedCount(const std::string& vehicleName);
    static void AddRewardedCount(const std::string& vehicleName);

    static bool IsVehicleUnlocked(int number);
    static void UnlockVehicle(int number);

private:
    static const std::string Vehicle;
    static const std::string Unlocked;
    static const std::string Coins;
    static const std::string InputControls;
    static const std::string QualityLevel;
    static const std::string SoundVolume;
    static const std::string MusicVolume;
    static const std::string IsUnlocked;
    static const std::string Rank;
    static const std::string RewardCount;
};

}  // namespace game
