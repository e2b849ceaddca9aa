/*
 * Runs the vehicle selection screen: browsing, buying, ad rewards and settings. Start applies
 * unlocks already earned, then draws the first entry and the saved settings. The button handlers
 * change currentVehicleIndex or the progress held by DataManager, then call DisplayCurrentVehicle,
 * which redraws the whole entry and sets selectedVehicle for the handlers that follow. Ad rewards
 * arrive later through callbacks and end in the same redraw. Volume changes are saved and then
 * broadcast through two static events.
 */
#include "shell/VehicleSelection.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/store/PlayerPrefs.h"
#include "monetization/AdsManager.h"
#include "services/analytics/DesignEvent.h"
#include "shell/DataManager.h"
#include "shell/MusicManager.h"
#include "shell/SaveKeys.h"
#include "shell/SettingsTint.h"
#include "shell/SoundManager.h"

namespace game {

using namespace engine;

VehicleSelection::OnChangeAudioSetting VehicleSelection::OnMusicChange;
VehicleSelection::OnChangeAudioSetting VehicleSelection::OnSoundChange;

namespace {
// The events are static and outlive any one scene, so they are emptied here together with the
// subscribers they hold.
const StaticReset kReset([] {
    VehicleSelection::OnMusicChange = {};
    VehicleSelection::OnSoundChange = {};
});

void SetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
void SetButtonShown(const Ref<Button>& b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}
void Fill(const Ref<Image>& bar, float amount) {
    if (bar) bar->set_fillAmount(amount);
}
}  // namespace

void VehicleSelection::Reflect(TypeBuilder<VehicleSelection>& t) {
    using V = VehicleSelection;
    t.Base<SceneLoader>()
        .Field("vehicles", &V::vehicles)
        .Field("vehicleNameText", &V::vehicleNameText)
        .Field("speedBar", &V::speedBar)
        .Field("accelerationBar", &V::accelerationBar)
        .Field("controlsBar", &V::controlsBar)
        .Field("statusText", &V::statusText)
        .Field("nextButton", &V::nextButton)
        .Field("previousButton", &V::previousButton)
        .Field("selectButton", &V::selectButton)
        .Field("unlockButton", &V::unlockButton)
        .Field("unlockOnRewardButton", &V::unlockOnRewardButton)
        .Field("m_RewardedAdPanel", &V::m_RewardedAdPanel)
        .Field("m_MainMenuPanel", &V::m_MainMenuPanel)
        .Field("m_SettingPanel", &V::m_SettingPanel)
        .Field("m_CoinsText", &V::m_CoinsText)
        .Field("m_VehiclePrice", &V::m_VehiclePrice)
        .Field("m_VehicleRewardCount", &V::m_VehicleRewardCount)
        .Field("m_VehiclePricePanel", &V::m_VehiclePricePanel)
        .Field("m_MusicSlider", &V::m_MusicSlider)
        .Field("m_SoundSlider", &V::m_SoundSlider)
        .Field("m_ControlsImages", &V::m_ControlsImages)
        .Field("m_QualityImages", &V::m_QualityImages)
        .Field("m_Color", &V::m_Color)
        .Field("m_ColorDefault", &V::m_ColorDefault)
        .Field("m_UnlockAllVehiclesForTesting", &V::m_UnlockAllVehiclesForTesting)
        .Field("totalAdsRequiredToUnlock", &V::totalAdsRequiredToUnlock)
        .Method("NextVehicle", &V::NextVehicle)
        .Method("PreviousVehicle", &V::PreviousVehicle)
        .Method("SelectVehicle", &V::SelectVehicle)
        .Method("UnlockVehicle", &V::UnlockVehicle)
        .Method("UnlockVehicleOnReward", &V::UnlockVehicleOnReward)
        .Method("ShowRewardedAdPanel", &V::ShowRewardedAdPanel)
        .Method("WatchRewardedAd", &V::WatchRewardedAd)
        .Method("Setting", &V::Setting)
        .Method("SettingOk", &V::SettingOk)
        .Method("SetInputSystem", &V::SetInputSystem)
        .Method("SetQualityLevel", &V::SetQualityLevel)
        .Method("SetSoundVolume", &V::SetSoundVolume)
        .Method("SetMusicVolume", &V::SetMusicVolume)
        .Method("Click", &V::Click)
        .Method("StartLoadingScene", &V::StartLoadingScene);
}
ENGINE_REGISTER_COMPONENT(VehicleSelection);

void VehicleSelection::Start() {
    // This writes real unlocks through DataManager, just as a purchase does; clearing the switch
    // later does not take them back.
    if (m_UnlockAllVehiclesForTesting)
        for (const auto& v : vehicles) v.SetUnlocked();
    vehiclesCount = static_cast<int>(vehicles.size());
    // Catches up entries whose ad count already meets the target, for example after the target was
    // lowered from 5 to 3 with 4 ads counted. An entry with a target of 0 passes with a count of
    // 0.
    for (const auto& v : vehicles)
        if (DataManager::GetRewardedCount(v.Name) >= v.RewardsAdToUnlock && !v.IsUnlocked()) v.SetUnlocked();
    DisplayCurrentVehicle();
    RefreshCoins();
    if (m_MusicSlider) m_MusicSlider->set_value(DataManager::GetMusicVolume());
    if (m_SoundSlider) m_SoundSlider->set_value(DataManager::GetSoundVolume());
    // Only the saved choice is tinted here; the other images keep the colours they have in the
    // scene until SetInputSystem or SetQualityLevel repaints the whole row.
    settings::TintSaved(m_ControlsImages, DataManager::GetInputControls(), m_Color);
    settings::TintSaved(m_QualityImages, DataManager::GetQualityLevel(), m_Color);
    if (MusicManager::Instance)
        MusicManager::Instance->PlayMenuMusic();
    else
        Debug::LogError("[VehicleSelection] No MusicManager exists; the selection scene plays no music.");
}

// The one place that brings the screen in line with currentVehicleIndex and the saved progress.
// Call it after changing either; it can be repeated freely, since it only reads progress.
void VehicleSelection::DisplayCurrentVehicle() {
    if (vehiclesCount <= 0 || currentVehicleIndex < 0 || currentVehicleIndex >= vehiclesCount) return;
    // Goes through all the models rather than just the previous one, so it needs no record of what
    // was shown before.
    for (int i = 0; i < vehiclesCount; ++i) SetActive(vehicles[i].Instance, i == currentVehicleIndex);
    const VehicleData& v = vehicles[static_cast<size_t>(currentVehicleIndex)];
    // Points into the vehicles vector. Adding or removing entries while the scene runs could leave
    // it dangling, and vehiclesCount, taken once in Start, would be out of date too.
    selectedVehicle = &v;
    const bool unlocked = v.IsUnlocked();
    if (vehicleNameText) vehicleNameText->text = v.Name;
    if (statusText) statusText->text = unlocked ? "Unlocked" : "Locked";
    Fill(speedBar, v.Speed);
    Fill(accelerationBar, v.Acceleration);
    Fill(controlsBar, v.Controls);
    // Select and the two unlock buttons are opposites: an unlocked vehicle offers only Select, a
    // locked one only the ways to unlock it, with its price.
    SetButtonShown(selectButton, unlocked);
    SetButtonShown(unlockButton, !unlocked);
    SetButtonShown(unlockOnRewardButton, !unlocked);
    SetActive(m_VehiclePricePanel, !unlocked);
    if (m_VehiclePrice) m_VehiclePrice->text = std::to_string(v.CoinPrice);
    if (m_VehicleRewardCount)
        m_VehicleRewardCount->text =
            std::to_string(DataManager::GetRewardedCount(v.Name)) + "/" + std::to_string(v.RewardsAdToUnlock);
}

// coinsInHand is a copy of the saved balance that UnlockVehicle compares with the price, so each
// change of coins here must be followed by this call.
void VehicleSelection::RefreshCoins() {
    coinsInHand = DataManager::GetCoins();
    if (m_CoinsText) m_CoinsText->text = std::to_string(coinsInHand);
}

void VehicleSelection::NextVehicle() {
    Click();
    if (vehiclesCount <= 0) return;
    // The remainder wraps past the end: with 5 vehicles, index 4 becomes 5 % 5 = 0.
    currentVehicleIndex = (currentVehicleIndex + 1) % vehiclesCount;
    DisplayCurrentVehicle();
}

void VehicleSelection::PreviousVehicle() {
    Click();
    if (vehiclesCount <= 0) return;
    // The count is added first because the remainder of a negative number is negative in C++. With
    // 5 vehicles, index 0 gives (0 + 5 - 1) % 5 = 4; without it, -1 % 5 would stay -1 and
    // DisplayCurrentVehicle would refuse it.
    currentVehicleIndex = (currentVehicleIndex + vehiclesCount - 1) % vehiclesCount;
    DisplayCurrentVehicle();
}

void VehicleSelection::SelectVehicle() {
    Click();
    if (!selectedVehicle || !selectedVehicle->IsUnlocked()) return;
    // The choice is saved as a position in the catalogue, while unlocks are saved by name.
    // Reordering the vehicles therefore keeps the unlocks but makes a saved choice point at
    // another vehicle. Browsing alone never writes it.
    PlayerPrefs::SetInt(SaveKeys::SelectedVehicle, currentVehicleIndex);
    platform::DesignEvent::Send("CarSelection:Car:" + std::to_string(currentVehicleIndex) + ":Selected");
}

void VehicleSelection::UnlockVehicle() {
    Click();
    if (!selectedVehicle || selectedVehicle->IsUnlocked()) return;
    // A balance equal to the price is enough: 3000 coins buy a vehicle at 3000 and leave 0, while
    // 2999 open the panel instead.
    if (coinsInHand < selectedVehicle->CoinPrice) {
        ShowRewardedAdPanel();
        return;
    }
    DataManager::AddCoins(-selectedVehicle->CoinPrice);
    RefreshCoins();
    // The unlock is stored before the redraw, since DisplayCurrentVehicle asks IsUnlocked to
    // choose the buttons.
    selectedVehicle->SetUnlocked();
    DisplayCurrentVehicle();
}

void VehicleSelection::UnlockVehicleOnReward() {
    Click();
    if (!selectedVehicle) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Debug::LogError("[VehicleSelection] No AdsManager; the rewarded ad was not requested.");
        return;
    }
    // The reward may come after the player browsed on: it belongs to the vehicle shown now.
    const int requestedFor = currentVehicleIndex;
    ads->ShowRewarded(AdsManager::RewardAction(this, [this, requestedFor] { CountRewardedAd(requestedFor); }),
                      "_UnlockVehicleRwd");
}

// Counts one finished ad and unlocks on the one that reaches the target: with a target of 3 and 2
// counted, this call stores 3 and unlocks. Once the target is reached, further rewards add
// nothing. The count is read again after the add, so the decision rests on the stored value.
void VehicleSelection::CountRewardedAd(int vehicleIndex) {
    if (vehicleIndex >= 0 && vehicleIndex < vehiclesCount) {
        const VehicleData& v = vehicles[static_cast<size_t>(vehicleIndex)];
        if (DataManager::GetRewardedCount(v.Name) < v.RewardsAdToUnlock) {
            DataManager::AddRewardedCount(v.Name);
            if (DataManager::GetRewardedCount(v.Name) >= v.RewardsAdToUnlock) {
                v.SetUnlocked();
                Debug::Log("Vehicle unlocked: " + v.Name);
            }
        }
    }
    // Redraws the entry on display, which may no longer be the one rewarded; if it still is, its
    // count and buttons change now.
    DisplayCurrentVehicle();
}

void VehicleSelection::ShowRewardedAdPanel() {
    Click();
    SetActive(m_RewardedAdPanel, true);
}

// Uses the label's text as the unlock key, which works because DisplayCurrentVehicle puts the
// entry's Name there unchanged. Decorating or translating that label would break the key.
void VehicleSelection::UnlockShownByName() {
    // The name on display; nothing while the catalogue is empty (no vehicle is shown).
    if (vehiclesCount <= 0 || !vehicleNameText || vehicleNameText->text.empty()) return;
    DataManager::SetVehicleUnlocked(vehicleNameText->text);
}

void VehicleSelection::WatchRewardedAd() {
    Click();
    // Granted on the press, whether or not the ad is then shown or completed.
    DataManager::AddCoins(kRewardedCash);
    UnlockShownByName();
    // Both refreshes come after the grant so that they show its result: a balance of 1200 now
    // reads 6200, and the vehicle on display reads as unlocked.
    RefreshCoins();
    DisplayCurrentVehicle();
    SetActive(m_RewardedAdPanel, false);
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Debug::LogError("[VehicleSelection] No AdsManager; the rewarded ad was not requested.");
        return;
    }
    // The callback adds no coins, because kRewardedCash was already paid on the press.
    ads->ShowRewarded(AdsManager::RewardAction(this,
                                               [this] {
                                                   UnlockShownByName();
                                                   RefreshCoins();
                                                   DisplayCurrentVehicle();
                                                   SetActive(m_RewardedAdPanel, false);
                                               }),
                      "_RwdCashOnSelection");
}

void VehicleSelection::Setting() {
    SetActive(m_MainMenuPanel, false);
    SetActive(m_SettingPanel, true);
    Click();
    platform::DesignEvent::Send("CarSelection:Settings:Tap");
}

void VehicleSelection::SettingOk() {
    Click();
    SetActive(m_SettingPanel, false);
    SetActive(m_MainMenuPanel, true);
    platform::DesignEvent::Send("CarSelection:Settings:OKBtn:Tap");
}

void VehicleSelection::SetInputSystem(int inputNumber) {
    // With kControlSchemes at 3, indices 0 to 2 pass; anything else leaves both the tint and the
    // saved choice as they were.
    if (!settings::IsOption(inputNumber, kControlSchemes, "[VehicleSelection] Control scheme")) return;
    settings::TintChoice(m_ControlsImages, inputNumber, m_Color, m_ColorDefault);
    DataManager::SetInputControls(inputNumber);
}

void VehicleSelection::SetQualityLevel(int inputNumber) {
    // The limit is the number of quality names, not of images. A valid level without an image is
    // still saved and applied; the row is then simply left in the default colour.
    if (!settings::IsOption(inputNumber, static_cast<int>(QualitySettings::names.size()),
                            "[VehicleSelection] Quality level"))
        return;
    DataManager::SetQualityLevel(inputNumber);
    settings::TintChoice(m_QualityImages, inputNumber, m_Color, m_ColorDefault);
    QualitySettings::SetQualityLevel(inputNumber, true);
}

// Takes the value from the slider itself, so the handler needs no argument. It is saved before the
// event goes out, so a listener that reads DataManager finds the new factor.
void VehicleSelection::SetSoundVolume() {
    if (!m_SoundSlider) return;
    const float v = m_SoundSlider->value();
    DataManager::SetSoundVolume(v);
    if (OnSoundChange) OnSoundChange.Invoke(v);
}

// Follows the same path as SetSoundVolume, with the music slider and its own event, so the two
// volumes stay independent.
void VehicleSelection::SetMusicVolume() {
    if (!m_MusicSlider) return;
    const float v = m_MusicSlider->value();
    DataManager::SetMusicVolume(v);
    if (OnMusicChange) OnMusicChange.Invoke(v);
}

void VehicleSelection::Click() { SoundManager::Click(0.65f); }

// Starts the load as a coroutine and reports the start to analytics. Only the scene name is passed
// on; the vehicle choice is whatever SelectVehicle last saved.
void VehicleSelection::StartLoadingScene(std::string sceneName) {
    StartCoroutine(LoadSceneAsync(sceneName));
    platform::DesignEvent::Send("CarSelection:LoadingScreen:Start");
}

}  // namespace game
