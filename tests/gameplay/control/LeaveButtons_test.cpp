// Who shows the leave buttons that the HUD hides once used: the helicopter while it stands on the ground
// with a low throttle, the bike camera while the bike stands, the car controls each time they come on;
// and the already-selected notice that hides itself.
#include <gtest/gtest.h>

#include "gameplay/CityRig.h"
#include "gameplay/world/ActivateOnEnable.h"
#include "gameplay/world/HideAfterDelay.h"

namespace gameplay_test {
namespace {

class LeaveButtonsTest : public CityTest {
protected:
    void BuildExtra() override {
        city.heli->GetComponent<game::HelicopterController>()->m_HelicopterLeaveBtn =
            city.hud->m_GetOfTheHelicopter;
        city.bikeCamera->GetComponent<game::BikeCamera>()->m_LeaveBikeBtn = city.hud->m_GetOfTheBike;
        city.hud->m_CarControlsCanvas->AddComponent<game::ActivateOnEnable>()->targets = {
            city.hud->m_OutOfCarButton};
        city.gm->VehicleAlreadySelectedToast->AddComponent<game::HideAfterDelay>()->seconds = 2.0f;
    }
};

TEST_F(LeaveButtonsTest, TheHelicoptersLeaveButtonShowsOnlyOnTheGroundAtLowThrottle) {
    city.hud->PlayerEnterInHelicopter(city.heli->VehicleGUID);
    engine_.StepFrame();
    EXPECT_TRUE(city.hud->m_GetOfTheHelicopter->activeSelf());
    city.heli->transform()->set_position(city.heli->transform()->position() + Vector3(0, 6, 0));
    engine_.StepFrame();
    EXPECT_FALSE(city.hud->m_GetOfTheHelicopter->activeSelf());
}

TEST_F(LeaveButtonsTest, TheBikesLeaveButtonShowsWhileItStands) {
    city.hud->OnPlayerSitOnBike(city.bike->VehicleGUID);
    engine_.StepFrame();
    EXPECT_TRUE(city.hud->m_GetOfTheBike->activeSelf());
    // Rolling forward in a forward gear hides it (the bike camera's gauges decide, from the riding model).
    auto* control = city.bike->GetComponent<game::BikeControl>();
    control->speed = 12.0f;
    control->currentGear = 2;
    city.bikeCamera->GetComponent<game::BikeCamera>()->ShowBikeUI();
    EXPECT_FALSE(city.hud->m_GetOfTheBike->activeSelf());
}

TEST_F(LeaveButtonsTest, TheCarsLeaveButtonComesBackWithTheCarControlsAndTheNoticeHidesItself) {
    city.hud->GetOutOfTheCar();
    EXPECT_FALSE(city.hud->m_OutOfCarButton->activeSelf());
    city.hud->EnableVehicleControls();
    EXPECT_TRUE(city.hud->m_OutOfCarButton->activeSelf());

    city.gm->VehicleAlreadySelectedToast->SetActive(true);
    engine_.RunSeconds(1.9f);
    EXPECT_TRUE(city.gm->VehicleAlreadySelectedToast->activeSelf());
    engine_.RunSeconds(0.2f);
    EXPECT_FALSE(city.gm->VehicleAlreadySelectedToast->activeSelf());
}

}  // namespace
}  // namespace gameplay_test
