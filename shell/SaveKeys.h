#pragma once
// Every key the game keeps in the key-value store. Values, types and defaults are noted beside
// each; nothing ever deletes one of these keys. Flags are stored as 1/0 and read true only at 1.
namespace game::SaveKeys {

// Progress and settings (DataManager).
inline constexpr const char* Coins = "Coins";                  // int, 0
inline constexpr const char* InputControls = "InputControls";  // int, 0: 0 touch, 1 wheel, 2 gyro, 3 left-handed
inline constexpr const char* QualityLevel = "QualityLevel";    // int, 2
inline constexpr const char* SoundVolume = "SoundVolume";      // float, 1.0
inline constexpr const char* MusicVolume = "MusicVolume";      // float, 1.0
inline constexpr const char* Rank = "Rank";                    // int, 0; 1 after the first completed mission
inline constexpr const char* VehiclePrefix = "Vehicle";        // "Vehicle"+N: string, "" ("Unlocked" when set)
inline constexpr const char* UnlockedValue = "Unlocked";       // value of a set numbered unlock key
inline constexpr const char* IsUnlockedValue = "IsUnlocked";   // value under a vehicle's name once unlocked
inline constexpr const char* RewardCountSuffix = "RewardCount";  // vehicle name + suffix: int, 0

// Gameplay.
inline constexpr const char* SessionIndex = "sessionIndex";        // int, 1
inline constexpr const char* SelectedVehicle = "SelectedVehicle";  // int, written on selection, never read

// Monetization kit.
inline constexpr const char* RemoteValues = "RemoteValues";                // string, absent: ads settings JSON
inline constexpr const char* MissionRemoteValues = "MissionRemoteValues";  // string, absent: mission settings JSON
inline constexpr const char* FirstLaunch = "FirstLaunch";                  // int, absent; only presence counts
inline constexpr const char* AppVersion = "AppVersion";                    // string, ""
inline constexpr const char* UseLogs = "UseLogs";                          // flag, 0
inline constexpr const char* PrivacyPolicy = "PrivacyPolicy";              // flag, 0
inline constexpr const char* UmpIsPersonalized = "UMP_isPersonalized";     // flag, 1
inline constexpr const char* UmpIsEurArea = "UMP_isEurArea";               // flag, 0
inline constexpr const char* UmpInitializeAds = "UMP_initializeAds";       // flag, 0

}  // namespace game::SaveKeys
