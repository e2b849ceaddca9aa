// The car camera's view cycle: the six views in order, skipping those switched off or without their
// mount or scene camera, the chase view on every entry, and the HUD's input scheme kept in step
// without overwriting the player's saved choice.
#include <gtest/gtest.h>

#include "gameplay/CityRig.h"
#include "engine/ui/Input.h"
#include "gameplay/control/ChangeCarCameraView.h"
#include "packages/CarCameraView.h"
#include "packages/CarControllerSettings.h"
#include "shell/DataManager.h"

namespace gameplay_test {
namespace {

using platform::CarCameraView;
using platform::MobileControlScheme;

class ChangeCarCameraViewTest : public CityTest {
protected:
    platform::CarCamera* Camera() const { return city.carCamera->GetComponent<platform::CarCamera>(); }
    static MobileControlScheme Scheme() { return platform::CarControllerSettings::mobileControlScheme(); }
    void DriveCar() {
        // The flag makes the entry skip the walk and the enter timeline, so the HUD's call alone
        // puts the player at the wheel. It has to be set before the call.
        city.gm->IsFromMobile = true;
        city.hud->OnPlayerEnterInCar(city.car->VehicleGUID);
    }
    void TearDown() override {
        // Key state is global to the engine, so it is cleared lest a key left down by a failed
        // test reach the next one.
        engine::Input::Reset();
        CityTest::TearDown();
    }
};

TEST_F(ChangeCarCameraViewTest, TheCycleWalksTheAvailableViewsInOrderAndTheHoodViewSteersByWheel) {
    // The saved scheme is set to one that differs from the hood view's steering wheel, so an
    // overwritten choice would show at the end.
    game::DataManager::SetInputControls(2);
    DriveCar();
    platform::CarCamera* cam = Camera();
    EXPECT_EQ(cam->view(), CarCameraView::Chase);
    EXPECT_EQ(Scheme(), MobileControlScheme::TouchScreen);
    // Wheel, fixed and cinematic are off in this city: hood, top, then back to the chase view.
    std::vector<CarCameraView> seen;
    std::vector<MobileControlScheme> schemes;
    // The view and the scheme are read after each step, since the scheme must change together with
    // the view and not some frames later.
    for (int i = 0; i < 3; ++i) {
        cam->ChangeView();
        seen.push_back(cam->view());
        schemes.push_back(Scheme());
    }
    EXPECT_EQ(seen, (std::vector{CarCameraView::Hood, CarCameraView::Top, CarCameraView::Chase}));
    EXPECT_EQ(schemes, (std::vector{MobileControlScheme::SteeringWheel, MobileControlScheme::TouchScreen,
                                    MobileControlScheme::TouchScreen}));
    EXPECT_EQ(city.hud->m_ControlsImages[1]->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(game::DataManager::GetInputControls(), 2) << "the view cycle must not save the scheme";
}

TEST_F(ChangeCarCameraViewTest, EveryViewIsTakenWhenSwitchedOnWithItsMountsAndAHoodlessCarSkipsTheHood) {
    platform::CarCamera* cam = Camera();
    cam->useWheelCamera = cam->useFixedCamera = cam->useCinematicCamera = true;
    // A view needs its switch and its transform; for the mount any transform will do, so the car's
    // own serves.
    city.car->GetComponent<platform::CarController>()->wheelCameraMount.reset(city.car->transform());
    cam->fixedCamera.reset(Make("FixedPoint", {0, 10, 0})->transform());
    cam->cinematicCamera.reset(Make("CinematicPoint", {10, 10, 0})->transform());
    DriveCar();
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        game::ChangeCarCameraView(*cam);
        seen.push_back(cam->cameraMode);
    }
    // The entry starts at mode 0, so six steps visit 1 to 5 and wrap round to 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0}));

    // With the hood mount gone, the step from mode 0 passes over 1 and lands on the wheel view,
    // mode 2.
    city.car->GetComponent<platform::CarController>()->hoodCameraMount.reset();
    cam->cameraMode = 0;
    game::ChangeCarCameraView(*cam);
    EXPECT_EQ(cam->view(), CarCameraView::Wheel);
}

TEST_F(ChangeCarCameraViewTest, ThePackagesViewKeyAndAnEntryFromTheHoodViewGoThroughTheCitysRule) {
    DriveCar();
    // The key goes through a stepped frame, so the package's own input handling is tested and not
    // a direct call.
    engine::Input::SetKey("c", true);
    engine_.StepFrame();
    engine::Input::SetKey("c", false);
    EXPECT_EQ(Camera()->view(), CarCameraView::Hood);
    EXPECT_EQ(Scheme(), MobileControlScheme::SteeringWheel);

    // Leaving an upright car takes both calls: the first starts the exit timeline, and the second
    // ends it and puts the officer on foot.
    city.hud->OnPlayerLeaveCar();
    city.player->ExitCarAnimationEnded();
    DriveCar();
    // The car was left in the hood view, so finding the chase view and the touch scheme again
    // proves that the entry resets both.
    EXPECT_EQ(Camera()->view(), CarCameraView::Chase);
    EXPECT_EQ(Scheme(), MobileControlScheme::TouchScreen);
}

}  // namespace
}  // namespace gameplay_test
