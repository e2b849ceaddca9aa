#pragma once
// The vehicle selection scene's controller: browse the catalogue one vehicle at a time, buy with
// coins, unlock by a number of rewarded ads or by the rewarded-cash offer, select an unlocked
// vehicle, change the settings, and go on to the city through the shared loading sequence.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/UI.h"
#include "shell/SceneLoader.h"
#include "shell/VehicleData.h"

namespace game {

class VehicleSelection final : public SceneLoader {
    ENGINE_COMPONENT(VehicleSelection)
public:
    // The new volume factor, 0 to 1.
    using OnChangeAudioSetting = engine::Event<float>;
    static OnChangeAudioSetting OnMusicChange;
    static OnChangeAudioSetting OnSoundChange;

    std::vector<VehicleData> vehicles;
    engine::Ref<engine::Text> vehicleNameText;
    engine::Ref<engine::Image> speedBar;
    engine::Ref<engine::Image> accelerationBar;
    engine::Ref<engine::Image> controlsBar;
    engine::Ref<engine::Text> statusText;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> previousButton;
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::Button> unlockButton;
    engine::Ref<engine::Button> unlockOnRewardButton;
    engine::Ref<engine::GameObject> m_RewardedAdPanel;
    engine::Ref<engine::GameObject> m_MainMenuPanel;
    engine::Ref<engine::GameObject> m_SettingPanel;
    engine::Ref<engine::Text> m_CoinsText;
    engine::Ref<engine::Text> m_VehiclePrice;
    engine::Ref<engine::Text> m_VehicleRewardCount;
    engine::Ref<engine::GameObject> m_VehiclePricePanel;
    engine::Ref<engine::Slider> m_MusicSlider;
    engine::Ref<engine::Slider> m_SoundSlider;
    std::vector<engine::Ref<engine::Image>> m_ControlsImages;
    std::vector<engine::Ref<engine::Image>> m_QualityImages;
    engine::Color m_Color{1, 1, 1, 1};
    engine::Color m_ColorDefault{1, 1, 1, 1};
    bool m_UnlockAllVehiclesForTesting = false;
    engine::Ref<engine::Text> totalAdsRequiredToUnlock;

    // The entry on display; none while the catalogue is empty.
    const VehicleData* selectedVehicle = nullptr;
    int currentVehicleIndex = 0;
    int vehiclesCount = 0;
    int coinsInHand = 0;

    static inline constexpr int kControlSchemes = 3;
    static inline constexpr int kRewardedCash = 5000;

    // Browsing wraps around; with an empty catalogue it only clicks.
    void NextVehicle();
    void PreviousVehicle();
    // Only an unlocked vehicle is selected; a locked one changes nothing.
    void SelectVehicle();
    // Buy with coins; short of coins, the rewarded-cash panel opens.
    void UnlockVehicle();
    void UnlockVehicleOnReward();
    void ShowRewardedAdPanel();
    void WatchRewardedAd();
    void Setting();
    void SettingOk();
    void SetInputSystem(int inputNumber);
    void SetQualityLevel(int inputNumber);
    void SetSoundVolume();
    void SetMusicVolume();
    void Click();
    void StartLoadingScene(std::string sceneName) override;

    void Start() override;

private:
    void DisplayCurrentVehicle();
    void RefreshCoins();
    // The reward of "_UnlockVehicleRwd": counts toward the vehicle shown when the ad was requested.
    void CountRewardedAd(int vehicleIndex);
    void UnlockShownByName();
};

}  // namespace game
