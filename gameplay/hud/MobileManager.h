#pragma once
// The in-game phone: switches its screens and pays the reward screen's coins.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace game {

class MobileManager final : public engine::Component {
    ENGINE_COMPONENT(MobileManager)
public:
    static constexpr int kRewardCoins = 150;

    engine::Ref<engine::GameObject> m_ParentScreen;
    engine::Ref<engine::GameObject> m_MainScreen;
    engine::Ref<engine::GameObject> m_CarScreen;
    engine::Ref<engine::GameObject> m_BikesScreen;
    engine::Ref<engine::GameObject> m_HelicopterScreen;
    engine::Ref<engine::GameObject> m_RewardScreen;
    engine::Ref<engine::GameObject> m_MissionScreen;
    engine::Ref<engine::GameObject> m_RewardPanel;
    engine::Ref<engine::Text> m_RewardText;
    engine::Ref<engine::Button> m_HomeBtn;

    void Start() override;
    void OnDestroy() override;

    void ShowCarsScreen();
    void ShowBikesScreen();
    void ShowHelicopterScreen();
    void ShowRewardScreen();
    void ShowMissionScreen();
    void ShowMainScreen();
    void HideAllScreens();
    // Closes the phone so that it opens on its home screen next time.
    void Home();
    void AddCoinsAfterReward();

private:
    void ShowOnly(const engine::Ref<engine::GameObject>& screen);

    int homeListener_ = -1;
};

}  // namespace game
