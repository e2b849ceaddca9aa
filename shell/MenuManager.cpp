/*
 * Runs the main menu as handlers around the saved data: Start copies the balance, volumes and
 * options from DataManager into the widgets, and the setting handlers write changes back at once.
 * A volume change also goes out through a static event, which is how MusicManager hears of a moved
 * slider. Coins come from the ad callback and the daily-reward event, each followed by
 * RefreshCoins, since the label is just a copy of the stored balance. Leaving the menu goes
 * through the loading coroutine inherited from SceneLoader.
 */
#include "shell/MenuManager.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "monetization/AdsManager.h"
#include "packages/CarControllerSettings.h"
#include "packages/DailyRewards.h"
#include "services/analytics/DesignEvent.h"
#include "shell/DataManager.h"
#include "shell/MusicManager.h"
#include "shell/SettingsTint.h"
#include "shell/SoundManager.h"

namespace game {

using namespace engine;

MenuManager::OnChangeAudioSetting MenuManager::OnMusicChange;
MenuManager::OnChangeAudioSetting MenuManager::OnSoundChange;

namespace {
// The events are static and outlast a scene; the reset replaces them with empty ones and so drops
// the subscribers they hold.
const StaticReset kReset([] {
    MenuManager::OnMusicChange = {};
    MenuManager::OnSoundChange = {};
});

// An empty reference is skipped, so a menu without one of the panels keeps working.
void SetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
}  // namespace

void MenuManager::Reflect(TypeBuilder<MenuManager>& t) {
    t.Base<SceneLoader>()
        .Field("m_MainMenuPanel", &MenuManager::m_MainMenuPanel)
        .Field("m_ModesPanel", &MenuManager::m_ModesPanel)
        .Field("m_SettingPanel", &MenuManager::m_SettingPanel)
        .Field("m_RateUsPanel", &MenuManager::m_RateUsPanel)
        .Field("m_RewardedAdPanel", &MenuManager::m_RewardedAdPanel)
        .Field("m_CoinsText", &MenuManager::m_CoinsText)
        .Field("m_MusicSlider", &MenuManager::m_MusicSlider)
        .Field("m_SoundSlider", &MenuManager::m_SoundSlider)
        .Field("m_ControlsImages", &MenuManager::m_ControlsImages)
        .Field("m_QualityImages", &MenuManager::m_QualityImages)
        .Field("m_Color", &MenuManager::m_Color)
        .Field("m_ColorDefault", &MenuManager::m_ColorDefault)
        .Method("Click", &MenuManager::Click)
        .Method("Setting", &MenuManager::Setting)
        .Method("SettingOk", &MenuManager::SettingOk)
        .Method("SetInputSystem", &MenuManager::SetInputSystem)
        .Method("SetQualityLevel", &MenuManager::SetQualityLevel)
        .Method("SetSoundVolume", &MenuManager::SetSoundVolume)
        .Method("SetMusicVolume", &MenuManager::SetMusicVolume)
        .Method("RateUsPanelShow", &MenuManager::RateUsPanelShow)
        .Method("RateUs", &MenuManager::RateUs)
        .Method("MoreGames", &MenuManager::MoreGames)
        .Method("Policy", &MenuManager::Policy)
        .Method("ShowRewardedAdPanel", &MenuManager::ShowRewardedAdPanel)
        .Method("WatchRewardedAd", &MenuManager::WatchRewardedAd)
        .Method("StartLoadingScene", &MenuManager::StartLoadingScene)
        .Method("OnClaimPrizeDailyRewards", &MenuManager::OnClaimPrizeDailyRewards);
}
ENGINE_REGISTER_COMPONENT(MenuManager);

void MenuManager::Start() {
    RefreshCoins();
    platform::CarControllerSettings::SetBehaviourPresetIndex(0);
    if (m_MusicSlider) m_MusicSlider->set_value(DataManager::GetMusicVolume());
    if (m_SoundSlider) m_SoundSlider->set_value(DataManager::GetSoundVolume());
    settings::TintSaved(m_ControlsImages, DataManager::GetInputControls(), m_Color);
    settings::TintSaved(m_QualityImages, DataManager::GetQualityLevel(), m_Color);
    QualitySettings::SetQualityLevel(DataManager::GetQualityLevel(), false);

    if (auto* daily = platform::DailyRewards::Instance()) {
        daily->onClaimPrize.Add(this, &MenuManager::OnClaimPrizeDailyRewards);
        // Records that there is a subscription for OnDisable to undo.
        claimSubscribed_ = true;
    } else {
        Debug::LogWarning("[MenuManager] No daily-rewards package in the scene; its claims are not counted.");
    }

    // MusicManager::Awake sets Instance, so it has to have run by now. PlayMusic does nothing if
    // the menu clip is already set, so coming back with that music playing doesn't restart it.
    if (MusicManager::Instance)
        MusicManager::Instance->PlayMusic(MusicManager::Instance->menuMusic);
    else
        Debug::LogError("[MenuManager] No MusicManager exists; the menu plays no music.");
}

void MenuManager::OnDisable() {
    if (!claimSubscribed_) return;
    // Looked up again because the package may have gone since Start. The flag is cleared either
    // way, so a second OnDisable returns at once.
    if (auto* daily = platform::DailyRewards::Instance())
        daily->onClaimPrize.Remove(this, &MenuManager::OnClaimPrizeDailyRewards);
    claimSubscribed_ = false;
}

void MenuManager::Click() { SoundManager::Click(0.65f); }

void MenuManager::Setting() {
    SetActive(m_MainMenuPanel, false);
    SetActive(m_SettingPanel, true);
    Click();
}

// There is nothing to save here: the setting handlers store each change as it is made, so this
// just swaps the panels back.
void MenuManager::SettingOk() {
    Click();
    SetActive(m_SettingPanel, false);
    SetActive(m_MainMenuPanel, true);
}

void MenuManager::SetInputSystem(int inputNumber) {
    // Checked before anything else, so a refused index leaves both the tint and the saved scheme
    // as they were.
    if (!settings::IsOption(inputNumber, kControlSchemes, "[MenuManager] Control scheme")) return;
    settings::TintChoice(m_ControlsImages, inputNumber, m_Color, m_ColorDefault);
    DataManager::SetInputControls(inputNumber);
}

void MenuManager::SetQualityLevel(int inputNumber) {
    // The range follows the length of the engine's list of level names, so a level added there
    // needs no change here.
    if (!settings::IsOption(inputNumber, static_cast<int>(QualitySettings::names.size()),
                            "[MenuManager] Quality level"))
        return;
    DataManager::SetQualityLevel(inputNumber);
    settings::TintChoice(m_QualityImages, inputNumber, m_Color, m_ColorDefault);
    QualitySettings::SetQualityLevel(inputNumber, true);
}

void MenuManager::SetSoundVolume() {
    if (!m_SoundSlider) return;
    const float v = m_SoundSlider->value();
    DataManager::SetSoundVolume(v);
    if (OnSoundChange) OnSoundChange.Invoke(v);
}

// MusicManager scales its base volume by this factor: with a base of 0.8 and the slider at 0.5,
// the music plays at 0.4. Saving it as well lets a MusicManager that starts later read the same
// factor.
void MenuManager::SetMusicVolume() {
    if (!m_MusicSlider) return;
    const float v = m_MusicSlider->value();
    DataManager::SetMusicVolume(v);
    if (OnMusicChange) OnMusicChange.Invoke(v);
}

void MenuManager::RateUsPanelShow() {
    Click();
    SetActive(m_RateUsPanel, true);
}

void MenuManager::RateUs() {
    Click();
    SetActive(m_RateUsPanel, false);
    Application::OpenURL(kStorePage);
}

void MenuManager::MoreGames() {
    Application::OpenURL(kDeveloperPage);
    Click();
}

void MenuManager::Policy() {
    Application::OpenURL(kPrivacyPage);
    Click();
}

void MenuManager::ShowRewardedAdPanel() {
    Click();
    SetActive(m_RewardedAdPanel, true);
}

void MenuManager::WatchRewardedAd() {
    Click();
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Debug::LogError("[MenuManager] No AdsManager; the rewarded ad was not requested.");
        return;
    }
    // The coins are paid inside the callback, not by the tap: until it runs, the balance and the
    // panel stay as they are. AddCoins must come before RefreshCoins, which reads the stored
    // balance back; 250 coins then show as 350.
    ads->ShowRewarded(AdsManager::RewardAction(this,
                                               [this] {
                                                   DataManager::AddCoins(100);
                                                   RefreshCoins();
                                                   SetActive(m_RewardedAdPanel, false);
                                               }),
                      "_MenuCash");
}

void MenuManager::StartLoadingScene(std::string sceneName) {
    Click();
    StartCoroutine(LoadSceneAsync(sceneName));
    // This counts taps, not loads: it is sent even when LoadSceneAsync ends at once because a load
    // is already running or the scene is not in the build.
    platform::DesignEvent::Send("MenuScene:PlayButton:Tap");
}

void MenuManager::OnClaimPrizeDailyRewards(int day) {
    auto* daily = platform::DailyRewards::Instance();
    if (!daily) return;
    const platform::DailyReward reward = daily->GetReward(day);
    Debug::Log("[MenuManager] Daily reward of day " + std::to_string(day) + ": " + reward.unit + " " +
               std::to_string(reward.reward));
    // Whatever the unit, the menu counts the amount as coins.
    DataManager::AddCoins(reward.reward);
    RefreshCoins();
}

void MenuManager::RefreshCoins() {
    if (m_CoinsText) m_CoinsText->text = std::to_string(DataManager::GetCoins());
}

}  // namespace game
