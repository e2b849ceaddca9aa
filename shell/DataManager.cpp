/*
 * Reads and writes the player's progress and options straight through PlayerPrefs, keeping no
 * copy, so a getter sees whatever was stored last. A value never saved comes back as the getter's
 * default. Vehicles are addressed in two ways, by name and by number, each with its own key form
 * and unlocked marker.
 */
#include "shell/DataManager.h"

#include <cstdint>
#include <limits>

#include "engine/store/PlayerPrefs.h"
#include "shell/SaveKeys.h"

namespace game {

using engine::PlayerPrefs;

// Unlocked and IsUnlocked are stored values, not keys; Vehicle is a key prefix and RewardCount a
// key suffix. Changing one of them makes existing saves unreadable under the new text.
const std::string DataManager::Vehicle = SaveKeys::VehiclePrefix;
const std::string DataManager::Unlocked = SaveKeys::UnlockedValue;
const std::string DataManager::Coins = SaveKeys::Coins;
const std::string DataManager::InputControls = SaveKeys::InputControls;
const std::string DataManager::QualityLevel = SaveKeys::QualityLevel;
const std::string DataManager::SoundVolume = SaveKeys::SoundVolume;
const std::string DataManager::MusicVolume = SaveKeys::MusicVolume;
const std::string DataManager::IsUnlocked = SaveKeys::IsUnlockedValue;
const std::string DataManager::Rank = SaveKeys::Rank;
const std::string DataManager::RewardCount = SaveKeys::RewardCountSuffix;

int DataManager::GetCoins() { return PlayerPrefs::GetInt(Coins, 0); }

void DataManager::AddCoins(int number) {
    // Summed in 64 bits and clamped, as int overflow is undefined: 2147483000 + 1000 is stored as
    // 2147483647. A negative number subtracts.
    std::int64_t sum = static_cast<std::int64_t>(GetCoins()) + number;
    if (sum > std::numeric_limits<int>::max()) sum = std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) sum = std::numeric_limits<int>::min();
    PlayerPrefs::SetInt(Coins, static_cast<int>(sum));
}

void DataManager::SetInputControls(int v) { PlayerPrefs::SetInt(InputControls, v); }
int DataManager::GetInputControls() { return PlayerPrefs::GetInt(InputControls, 0); }
void DataManager::SetQualityLevel(int v) { PlayerPrefs::SetInt(QualityLevel, v); }
int DataManager::GetQualityLevel() { return PlayerPrefs::GetInt(QualityLevel, 2); }
void DataManager::SetSoundVolume(float v) { PlayerPrefs::SetFloat(SoundVolume, v); }
float DataManager::GetSoundVolume() { return PlayerPrefs::GetFloat(SoundVolume, 1.0f); }
void DataManager::SetMusicVolume(float v) { PlayerPrefs::SetFloat(MusicVolume, v); }
float DataManager::GetMusicVolume() { return PlayerPrefs::GetFloat(MusicVolume, 1.0f); }

// Only ever stores 1, so the rank works as a flag that reads 0 until it is first set.
void DataManager::SetRank() { PlayerPrefs::SetInt(Rank, 1); }
int DataManager::GetRank() { return PlayerPrefs::GetInt(Rank, 0); }

// The bare vehicle name is the key, so a name must not equal another saved key.
bool DataManager::CheckVehicleUnlocked(const std::string& vehicleName) {
    return PlayerPrefs::GetString(vehicleName, "") == IsUnlocked;
}
void DataManager::SetVehicleUnlocked(const std::string& vehicleName) { PlayerPrefs::SetString(vehicleName, IsUnlocked); }

int DataManager::GetRewardedCount(const std::string& vehicleName) {
    return PlayerPrefs::GetInt(vehicleName + RewardCount, 0);
}
// A vehicle with no count yet starts from 0, so the first call stores 1.
void DataManager::AddRewardedCount(const std::string& vehicleName) {
    PlayerPrefs::SetInt(vehicleName + RewardCount, GetRewardedCount(vehicleName) + 1);
}

// Number 3 is looked up under the prefix followed by 3, and only the exact Unlocked text counts.
bool DataManager::IsVehicleUnlocked(int number) {
    return PlayerPrefs::GetString(Vehicle + std::to_string(number), "") == Unlocked;
}
void DataManager::UnlockVehicle(int number) { PlayerPrefs::SetString(Vehicle + std::to_string(number), Unlocked); }

}  // namespace game
