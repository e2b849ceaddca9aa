#pragma once
// The main menu's controller: the coin balance, the main and settings panels, the saved settings
// and the volume delegates the audio singletons follow, 100 coins for a rewarded ad, the daily
// rewards, the store and privacy pages, and the way on through the shared loading sequence.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/UI.h"
#include "shell/SceneLoader.h"

namespace game {

class MenuManager final : public SceneLoader {
    ENGINE_COMPONENT(MenuManager)
public:
    // The new volume factor, 0 to 1.
    using OnChangeAudioSetting = engine::Event<float>;
    static OnChangeAudioSetting OnMusicChange;
    static OnChangeAudioSetting OnSoundChange;

    engine::Ref<engine::GameObject> m_MainMenuPanel;
    engine::Ref<engine::GameObject> m_ModesPanel;
    engine::Ref<engine::GameObject> m_SettingPanel;
    engine::Ref<engine::GameObject> m_RateUsPanel;
    engine::Ref<engine::GameObject> m_RewardedAdPanel;
    engine::Ref<engine::Text> m_CoinsText;
    engine::Ref<engine::Slider> m_MusicSlider;
    engine::Ref<engine::Slider> m_SoundSlider;
    std::vector<engine::Ref<engine::Image>> m_ControlsImages;
    std::vector<engine::Ref<engine::Image>> m_QualityImages;
    engine::Color m_Color{1, 1, 1, 1};
    engine::Color m_ColorDefault{1, 1, 1, 1};

    // The game's pages, opened with the platform's handler for web addresses.
    static inline constexpr const char* kStorePage =
        "https://play.google.com/store/apps/details?id=com.citypatrol.game";
    static inline constexpr const char* kDeveloperPage =
        "https://play.google.com/store/apps/dev?id=citypatrol.studio";
    static inline constexpr const char* kPrivacyPage = "https://citypatrol.example/privacy-policy";
    // Control schemes the menu offers: touch screen, steering wheel, gyro.
    static inline constexpr int kControlSchemes = 3;

    void Click();
    void Setting();
    void SettingOk();
    // A button's index outside the options is refused with an error log; nothing is saved.
    void SetInputSystem(int inputNumber);
    void SetQualityLevel(int inputNumber);
    void SetSoundVolume();
    void SetMusicVolume();
    void RateUsPanelShow();
    void RateUs();
    void MoreGames();
    void Policy();
    void ShowRewardedAdPanel();
    void WatchRewardedAd();
    void StartLoadingScene(std::string sceneName) override;
    void OnClaimPrizeDailyRewards(int day);

    void Start() override;
    void OnDisable() override;

private:
    void RefreshCoins();
    bool claimSubscribed_ = false;
};

}  // namespace game
