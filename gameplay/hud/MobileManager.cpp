/*
 * Runs the in-game phone by switching screen objects on and off. Each Show method goes through
 * ShowOnly, which hides the six screens before showing one, so at most one of them is left active.
 * The parent screen that frames them is touched only by Home, and the reward panel only by the
 * coin payout.
 */
#include "gameplay/hud/MobileManager.h"

#include <string>

#include "engine/core/DeviceClock.h"
#include "gameplay/Show.h"
#include "shell/DataManager.h"

namespace game {

void MobileManager::Reflect(engine::TypeBuilder<MobileManager>& t) {
    t.Field("m_ParentScreen", &MobileManager::m_ParentScreen)
        .Field("m_MainScreen", &MobileManager::m_MainScreen)
        .Field("m_CarScreen", &MobileManager::m_CarScreen)
        .Field("m_BikesScreen", &MobileManager::m_BikesScreen)
        .Field("m_HelicopterScreen", &MobileManager::m_HelicopterScreen)
        .Field("m_RewardScreen", &MobileManager::m_RewardScreen)
        .Field("m_MissionScreen", &MobileManager::m_MissionScreen)
        .Field("m_RewardPanel", &MobileManager::m_RewardPanel)
        .Field("m_RewardText", &MobileManager::m_RewardText)
        .Field("m_HomeBtn", &MobileManager::m_HomeBtn)
        .Method("ShowCarsScreen", &MobileManager::ShowCarsScreen)
        .Method("ShowBikesScreen", &MobileManager::ShowBikesScreen)
        .Method("ShowHelicopterScreen", &MobileManager::ShowHelicopterScreen)
        .Method("ShowRewardScreen", &MobileManager::ShowRewardScreen)
        .Method("ShowMissionScreen", &MobileManager::ShowMissionScreen)
        .Method("ShowMainScreen", &MobileManager::ShowMainScreen)
        .Method("HideAllScreens", &MobileManager::HideAllScreens)
        .Method("Home", &MobileManager::Home)
        .Method("AddCoinsAfterReward", &MobileManager::AddCoinsAfterReward);
}
ENGINE_REGISTER_COMPONENT(MobileManager);

void MobileManager::Start() {
    if (!m_HomeBtn) return;
    // The listener captures a Ref instead of a bare pointer, so a click that comes after the phone
    // is gone finds null and does nothing.
    engine::Ref<MobileManager> self(this);
    homeListener_ = m_HomeBtn->onClick.AddListener([self] {
        if (MobileManager* phone = self.get()) phone->Home();
    });
}

void MobileManager::OnDestroy() {
    // Minus one means no listener was added, while zero counts as a valid id.
    if (m_HomeBtn && homeListener_ >= 0) m_HomeBtn->onClick.RemoveListener(homeListener_);
    homeListener_ = -1;
}

void MobileManager::HideAllScreens() {
    // Pointers are listed so that the loop reads the members without copying each Ref.
    for (const auto* screen : {&m_MainScreen, &m_CarScreen, &m_BikesScreen, &m_HelicopterScreen,
                               &m_RewardScreen, &m_MissionScreen})
        Show(*screen, false);
}

void MobileManager::ShowOnly(const engine::Ref<engine::GameObject>& screen) {
    // Hiding has to come first, since the requested screen is itself among those hidden.
    HideAllScreens();
    Show(screen, true);
}

void MobileManager::ShowCarsScreen() { ShowOnly(m_CarScreen); }
void MobileManager::ShowBikesScreen() { ShowOnly(m_BikesScreen); }
void MobileManager::ShowHelicopterScreen() { ShowOnly(m_HelicopterScreen); }
void MobileManager::ShowRewardScreen() { ShowOnly(m_RewardScreen); }
void MobileManager::ShowMissionScreen() { ShowOnly(m_MissionScreen); }
void MobileManager::ShowMainScreen() { ShowOnly(m_MainScreen); }

void MobileManager::Home() {
    HideAllScreens();
    Show(m_ParentScreen, false);
    // The main screen is left switched on beneath the hidden parent, ready for the next opening.
    Show(m_MainScreen, true);
}

void MobileManager::AddCoinsAfterReward() {
    Show(m_RewardPanel, false);
    // Paid before the text is built, so the label shows the new balance and not the reward: 500
    // coins become 650, written "650.00" or "650,00" by the device's culture. Each call pays
    // again.
    DataManager::AddCoins(kRewardCoins);
    // Whole coins in the "0.00" format: two decimals, always zero.
    if (m_RewardText)
        m_RewardText->text =
            std::to_string(DataManager::GetCoins()) + engine::DeviceClock::culture().decimalSeparator + "00";
}

}  // namespace game
