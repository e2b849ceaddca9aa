// The HUD's controls half: enter and ad buttons at a vehicle's trigger, the upright test, the control
// sets of each mode, the fade, the pedestrian-hit penalty, the settings, drift and siren, the ride paid
// by a rewarded ad, the phone's vehicle calls behind the fade, and the mission panels.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/CityRig.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "gameplay/control/PoliceLights.h"
#include "gameplay/missions/MissionData.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "packages/CarControllerSettings.h"
#include "services/ServiceRegistry.h"
#include "services/connectivity/HttpConnectivity.h"
#include "shell/DataManager.h"
#include "shell/SaveKeys.h"

namespace gameplay_test {
namespace {

using engine::Quaternion;
using game::DataManager;

// The HUD marks the chosen control scheme, quality level and drift button in green; white is the
// look of one that is not chosen.
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGreen{0, 1, 0, 1};

// Base of the HUD tests, on the city built by CityTest. Its helpers raise the officer's trigger
// events and play the entry into a car to its end, so that the tests do not depend on walking or
// physics contacts.
class UIManagerTest : public CityTest {
protected:
    // Reads the object's own flag, so a hidden parent does not make it false.
    bool Shown(const engine::Ref<GameObject>& go) const { return go->activeSelf(); }
    // Stands the officer in (or out of) the vehicle's entry trigger, as the officer's contacts do.
    void Enter(VehiclePlayer* v) {
        // The HUD is told by events that carry the marker object, not the vehicle, and each
        // vehicle type has its own event. The type has to match, or the flag and button of another
        // kind would be involved.
        GameObject* marker = v->VehicleSelect->gameObject();
        if (v->m_VehicleType == game::VehicleType::Car) game::Player::OnTriggerEnterCar(0, marker);
        if (v->m_VehicleType == game::VehicleType::Bike) game::Player::OnTriggerEnterBike(0, marker);
        if (v->m_VehicleType == game::VehicleType::Helicopter) game::Player::OnTriggerEnterHelicopter(0, marker);
    }
    // Counterpart of Enter with the exit events. Pass the same vehicle to undo an Enter; an exit
    // for another vehicle is ignored by the HUD.
    void Leave(VehiclePlayer* v) {
        GameObject* marker = v->VehicleSelect->gameObject();
        if (v->m_VehicleType == game::VehicleType::Car) game::Player::OnTriggerExitCar(0, marker);
        if (v->m_VehicleType == game::VehicleType::Bike) game::Player::OnTriggerExitBike(0, marker);
        if (v->m_VehicleType == game::VehicleType::Helicopter) game::Player::OnTriggerExitHelicopter(0, marker);
    }
    // The unlock is stored under the vehicle's name, not its GUID, and no helper takes it back
    // within a test.
    static void Unlock(VehiclePlayer* v) { DataManager::SetVehicleUnlocked(v->VehicleName); }
    void Tilt(VehiclePlayer* v, float upDotWorldUp) {
        // A roll by acos(d) about the z axis makes the dot product of the vehicle's up vector and
        // the world's up equal d; 57.29578 turns radians into degrees. For 0.1001 that is about
        // 84.3 degrees, for -1 it is 180. The argument has to lie between -1 and 1, outside of
        // which acos gives NaN.
        v->transform()->set_rotation(Quaternion::Euler(0, 0, std::acos(upDotWorldUp) * 57.29578f));
    }
    // The car entered with the enter button, its walk and timeline played out.
    void DriveCar(VehiclePlayer* car) {
        // The order matters: the trigger decides between enter button and ad button by the unlock
        // state at that moment, and the car controls come up once the entry animation is reported
        // as ended.
        Unlock(car);
        Enter(car);
        city.hud->PlayerEnterInCar();
        city.player->EnterCarAnimationEnded();
    }
};

TEST_F(UIManagerTest, AVehiclesTriggerShowsItsEnterButtonWhenUnlockedAndTheAdButtonWhenLocked) {
    struct Case {
        VehiclePlayer* vehicle;
        engine::Ref<GameObject> enter;
        // A pointer to member lets one loop check three different flags on the same HUD, read as
        // city.hud->*c.flag.
        bool UIManager::*flag;
    };
    for (const Case& c : {Case{city.car, city.hud->m_EnterButton, &UIManager::carTriggered},
                          Case{city.heli, city.hud->m_EnterButtonInHelicopter, &UIManager::helicopterTriggered},
                          Case{city.bike, city.hud->m_EnterButtonInBike, &UIManager::bikeTriggered}}) {
        // Locked goes first because Unlock cannot be undone inside the loop; the other way round
        // both passes would see an unlocked vehicle.
        for (bool unlocked : {false, true}) {
            if (unlocked) Unlock(c.vehicle);
            Enter(c.vehicle);
            EXPECT_EQ(Shown(c.enter), unlocked) << c.vehicle->VehicleName;
            EXPECT_EQ(Shown(city.hud->m_AdButton), !unlocked) << c.vehicle->VehicleName;
            EXPECT_TRUE(city.hud->*c.flag);
            // Vehicle and GUID are remembered in the locked case too, since the ad button needs to
            // know which vehicle it is for.
            EXPECT_EQ(city.hud->vehicleToUnlock.get(), c.vehicle);
            EXPECT_EQ(UIManager::enterIndexGUID, c.vehicle->VehicleGUID);
            // Switched off by hand so that the check after Leave can tell that the exit turned the
            // marker effect on again.
            c.vehicle->ParkingVfx->SetActive(false);
            Leave(c.vehicle);
            EXPECT_FALSE(Shown(c.enter) || Shown(city.hud->m_AdButton)) << c.vehicle->VehicleName;
            EXPECT_FALSE(city.hud->*c.flag);
            EXPECT_FALSE(city.hud->vehicleToUnlock);
            EXPECT_EQ(UIManager::enterIndexGUID, "");
            EXPECT_TRUE(c.vehicle->ParkingVfx->activeSelf());
        }
    }
}

// An exit counts when it comes from the vehicle the HUD has remembered. With triggers close
// together, leaving car2 must not take away the button that belongs to the first car.
TEST_F(UIManagerTest, LeavingAnotherVehiclesTriggerKeepsTheButtonOfTheOneAtHand) {
    Unlock(city.car);
    Enter(city.car);
    Leave(city.car2);
    EXPECT_TRUE(Shown(city.hud->m_EnterButton));
    EXPECT_EQ(city.hud->vehicleToUnlock.get(), city.car);
    EXPECT_EQ(UIManager::enterIndexGUID, city.car->VehicleGUID);
    // With no vehicle remembered an exit does nothing.
    Leave(city.car);
    // The second exit meets an empty vehicleToUnlock and has to return without touching anything.
    Leave(city.car);
    EXPECT_EQ(UIManager::enterIndexGUID, "");
}

TEST_F(UIManagerTest, ACarIsEnteredOnlyWhileItsUpVectorGivesATenthOrMore) {
    // The cases stand close to the limit of 0.1: 0.09 is refused and 0.1001 is let in. The small
    // margin keeps rounding in acos and the rotation from pushing the accepted case below the
    // limit. A dot of -1 is a car on its roof.
    for (auto [dot, enters] : {std::pair{0.09f, false}, std::pair{-1.0f, false}, std::pair{0.1001f, true},
                               std::pair{1.0f, true}}) {
        Unlock(city.car);
        Enter(city.car);
        Tilt(city.car, dot);
        city.hud->PlayerEnterInCar();
        EXPECT_EQ(city.gm->CurrentVehiclePlayer.get() == city.car, enters) << dot;
        EXPECT_EQ(Shown(city.hud->m_PoliceControlsPanel), !enters) << dot;
        if (!enters) {
            EXPECT_TRUE(Shown(city.hud->m_EnterButton)) << "the button stays on a refused car";
        }
        // A refused car keeps its trigger flag, so the officer can try again without leaving the
        // trigger; an accepted one clears it.
        EXPECT_EQ(city.hud->carTriggered, !enters);
        if (enters) {
            // Back out for the next case without driving.
            city.gm->CurrentVehiclePlayer.reset();
            city.gm->IsInsideVehicle = false;
            // EnterCarAnimationEnded is not called in this test, so the walking figure that the
            // entry switched on is put away by hand, together with the state above.
            city.car->WalkToCarNPC->SetActive(false);
            city.hud->EnablePoliceMan();
        }
        city.car->transform()->set_rotation(Quaternion::identity());
    }
}

TEST_F(UIManagerTest, EachModeShowsItsControlSetAndTheMapWaitsForTheNextRestore) {
    DriveCar(city.car);
    EXPECT_TRUE(Shown(city.hud->m_CarControlsCanvas));
    EXPECT_FALSE(Shown(city.hud->m_PoliceControlsPanel) || Shown(city.hud->m_MapCanvas));
    EXPECT_TRUE(city.hud->carControlsEnabled && !city.hud->policeManControls);

    city.hud->GetOutOfTheCar();
    // Between getting out and the end of the exit animation the HUD belongs to no mode: the car
    // set is gone and neither the officer's set nor the map is back yet. Showing one early would
    // let the player steer an officer who is still climbing out.
    for (auto* set : {&city.hud->m_CarControlsCanvas, &city.hud->m_PoliceControlsPanel, &city.hud->m_MapCanvas})
        EXPECT_FALSE(Shown(*set));
    EXPECT_FALSE(city.hud->carControlsEnabled || city.hud->policeManControls);
    city.player->ExitCarAnimationEnded();
    EXPECT_TRUE(Shown(city.hud->m_PoliceControlsPanel) && Shown(city.hud->m_MapCanvas));
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);

    Unlock(city.bike);
    Enter(city.bike);
    // Bike and helicopter switch mode in the call itself, with no animation to report as ended,
    // which is why their checks follow directly.
    city.hud->PlayerEnterInBike();
    EXPECT_EQ(city.gm->playerController, PlayerControls::BikeControls);
    EXPECT_TRUE(Shown(city.hud->m_BikeControlsCanvas));
    EXPECT_FALSE(Shown(city.hud->m_MapCanvas) || Shown(city.hud->m_EnterButtonInBike));
    // Turned on by hand, so that finding it hidden afterwards shows PlayerLeaveBike did it.
    city.hud->m_GetOfTheBike->SetActive(true);
    city.hud->PlayerLeaveBike();
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);
    EXPECT_FALSE(Shown(city.hud->m_BikeControlsCanvas) || Shown(city.hud->m_GetOfTheBike));
    EXPECT_TRUE(Shown(city.hud->m_PoliceControlsPanel) && Shown(city.hud->m_MapCanvas));

    Unlock(city.heli);
    Enter(city.heli);
    city.hud->PlayerEnterInHelicopter();
    EXPECT_EQ(city.gm->playerController, PlayerControls::Helicopter);
    EXPECT_TRUE(Shown(city.hud->m_HelicopterControlsPanel) && Shown(city.hud->m_HeliControlPanel));
    // The helicopter has two panels, and leaving must close both of them.
    city.hud->PlayerLeaveHelicopter();
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);
    EXPECT_FALSE(Shown(city.hud->m_HelicopterControlsPanel) || Shown(city.hud->m_HeliControlPanel));
}

TEST_F(UIManagerTest, TheEnterButtonsClickThroughTheirHooks) {
    Unlock(city.bike);
    Enter(city.bike);
    // Goes through the button's click listeners instead of calling PlayerEnterInBike, so it fails
    // if the HUD did not hook the button up.
    EXPECT_TRUE(city.hud->enterButtonInBike->Click());
    EXPECT_EQ(city.gm->playerController, PlayerControls::BikeControls);
}

TEST_F(UIManagerTest, APedestrianHitCostsTwentyCoinsOnlyAboveTwenty) {
    // The limit is strict: 21 pays and keeps 1, while exactly 20 pays nothing. The balance cannot
    // reach zero through this penalty.
    for (auto [before, after] : {std::pair{21, 1}, std::pair{20, 20}, std::pair{5, 5}, std::pair{500, 480}}) {
        DataManager::AddCoins(before - DataManager::GetCoins());
        game::VehiclePlayer::PedestrianKilled();
        EXPECT_EQ(DataManager::GetCoins(), after) << before;
    }
}

TEST_F(UIManagerTest, TwoHitsASecondApartKeepTheNoticeUntilTwoSecondsAfterTheSecond) {
    // 21 coins are enough for one penalty: the first hit leaves 1 and the second takes nothing,
    // yet it must still renew the notice.
    DataManager::AddCoins(21 - DataManager::GetCoins());
    game::VehiclePlayer::PedestrianKilled();
    EXPECT_TRUE(Shown(city.hud->m_HitPanel));
    engine_.RunSeconds(1.0f);
    game::VehiclePlayer::PedestrianKilled();
    EXPECT_EQ(DataManager::GetCoins(), 1);
    // The hits fall at 0 and 1 seconds, so the notice should end at 3. It is checked at 2.9, well
    // after the first hit's own end at 2, and again at 3.1.
    engine_.RunSeconds(1.9f);
    EXPECT_TRUE(Shown(city.hud->m_HitPanel));
    engine_.RunSeconds(0.2f);
    EXPECT_FALSE(Shown(city.hud->m_HitPanel));
}

TEST_F(UIManagerTest, TheFadesActionRunsAtFullCoverAndTheImageGoesHalfASecondLater) {
    const float start = engine::Time::time;
    // The value -1 means the action has not run yet, which the check at one second relies on.
    float ranAt = -1.0f, alphaThen = -1.0f;
    // The action writes to locals by reference, so the test has to run past the two seconds of the
    // fade before it returns.
    city.hud->FadeImage([&] {
        ranAt = engine::Time::time - start;
        alphaThen = city.hud->m_FadeImage->color.a;
    });
    EXPECT_TRUE(city.hud->m_FadeImage->gameObject()->activeSelf());
    engine_.RunSeconds(1.0f);
    // Cover grows evenly over two seconds, so halfway through the alpha is about 0.5.
    EXPECT_NEAR(city.hud->m_FadeImage->color.a, 0.5f, 0.03f);
    EXPECT_LT(ranAt, 0.0f);
    engine_.RunSeconds(1.05f);
    EXPECT_NEAR(ranAt, 2.0f, 0.03f);
    // Exactly 1, with no tolerance: what the action swaps must be hidden completely on the frame
    // it runs.
    EXPECT_EQ(alphaThen, 1.0f);
    EXPECT_EQ(city.hud->m_FadeImage->color.r, 0.0f) << "the scene's colour is kept";
    // That makes 2.45 seconds, just before the end of the half-second hold; the next step reaches
    // 2.6, just after it.
    engine_.RunSeconds(0.4f);
    EXPECT_TRUE(city.hud->m_FadeImage->gameObject()->activeSelf());
    engine_.RunSeconds(0.15f);
    EXPECT_FALSE(city.hud->m_FadeImage->gameObject()->activeSelf());
    EXPECT_EQ(city.hud->m_FadeImage->color.a, 1.0f);
}

TEST_F(UIManagerTest, TheInputSchemeIsSavedAndSwitchesHands) {
    using platform::CarControllerSettings;
    using platform::MobileControlScheme;
    city.hud->SetInputSystem(2);
    EXPECT_EQ(DataManager::GetInputControls(), 2);
    EXPECT_EQ(CarControllerSettings::mobileControlScheme(), MobileControlScheme::Gyro);
    EXPECT_EQ(city.hud->m_ControlsImages[2]->color, kGreen);
    // Scheme 3 is saved as 3 but steers like 2: the kit stays on Gyro and the difference is the
    // left-handed set of buttons. The saved number and the kit's scheme therefore cannot be
    // converted by a plain cast.
    city.hud->SetInputSystem(3);
    EXPECT_EQ(DataManager::GetInputControls(), 3);
    EXPECT_EQ(CarControllerSettings::mobileControlScheme(), MobileControlScheme::Gyro);
    EXPECT_EQ(city.hud->m_CarDashboardDisplay->controllerButtons.get(), city.hud->m_LeftHandBtnsDashboard.get());
    EXPECT_TRUE(city.hud->m_LeftHandMobileBtns->enabled());
    EXPECT_FALSE(city.hud->m_RightHandMobileBtns->enabled());
    EXPECT_FALSE(Shown(city.hud->m_RightHandBtnsDashboard));
    EXPECT_EQ(city.hud->m_ControlsImages[2]->color, kWhite);
    // There are four schemes, 0 to 3. Values outside that range must change neither the saved
    // number nor the green mark.
    for (int bad : {-1, 4, 99}) city.hud->SetInputSystem(bad);
    EXPECT_EQ(DataManager::GetInputControls(), 3);
    EXPECT_EQ(city.hud->m_ControlsImages[3]->color, kGreen);
}

TEST_F(UIManagerTest, QualityVolumesDriftAndSiren) {
    city.hud->SetQualityLevel(4);
    EXPECT_EQ(DataManager::GetQualityLevel(), 4);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 4);
    EXPECT_EQ(city.hud->m_QualityImages[4]->color, kGreen);
    // Out of range, so the saved level stays at 4.
    city.hud->SetQualityLevel(6);
    EXPECT_EQ(DataManager::GetQualityLevel(), 4);

    std::vector<float> music, sound;
    // The events are static and the lambdas hold references to this test's vectors, so both events
    // are cleared again below. Otherwise a later change of volume would write into vectors that no
    // longer exist.
    UIManager::OnMusicChange.Add(engine::Delegate<float>::Lambda(this, "m", [&](float v) { music.push_back(v); }));
    UIManager::OnSoundChange.Add(engine::Delegate<float>::Lambda(this, "s", [&](float v) { sound.push_back(v); }));
    // Moves the slider without its own notification, so the one value recorded comes from the
    // SetMusicVolume call; a notification on top would make the vector two entries long.
    city.hud->m_MusicSlider->SetValueWithoutNotify(0.25f);
    city.hud->SetMusicVolume();
    city.hud->m_SoundSlider->SetValueWithoutNotify(0.75f);
    city.hud->SetSoundVolume();
    EXPECT_EQ(music, std::vector<float>{0.25f});
    EXPECT_EQ(sound, std::vector<float>{0.75f});
    EXPECT_EQ(DataManager::GetMusicVolume(), 0.25f);
    EXPECT_EQ(DataManager::GetSoundVolume(), 0.75f);
    UIManager::OnMusicChange.Clear();
    UIManager::OnSoundChange.Clear();

    // One method both starts and ends drifting: the first call selects the kit's behaviour preset
    // 2, the second goes back to 0.
    city.hud->SetDrifting();
    EXPECT_EQ(platform::CarControllerSettings::behaviourPresetIndex(), 2);
    EXPECT_EQ(city.hud->m_DriftImage->color, kGreen);
    city.hud->SetDrifting();
    EXPECT_EQ(platform::CarControllerSettings::behaviourPresetIndex(), 0);
    EXPECT_EQ(city.hud->m_DriftImage->color, kWhite);

    city.hud->SetPoliceSiren();  // on foot: nothing
    // The siren needs a current vehicle with lights. They are added before the entry and start
    // dark, so the first call has to switch them on and the next one off.
    auto* lights = city.car->gameObject()->AddComponent<game::PoliceLights>();
    lights->activeLight = false;
    DriveCar(city.car);
    city.hud->SetPoliceSiren();
    EXPECT_TRUE(city.car->policeLightsOn);
    EXPECT_TRUE(lights->activeLight);
    city.hud->SetPoliceSiren();
    EXPECT_FALSE(lights->activeLight);
}

TEST_F(UIManagerTest, GoingBackToVehicleSelectionTakesTheControllersHandlersOffFirst) {
    city.hud->LoadVehicleSelectionScene();
    // Raises the event by hand after the handlers were taken off. A controller still listening
    // would switch to BikeControls, so staying on PoliceMan is the proof.
    city.hud->OnPlayerSitOnBike(city.bike->VehicleGUID);
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);
}

// Runs the same city with settings saved before it loads, to test what the HUD restores at its
// start rather than what a setter does.
class UIManagerSchemeTest : public UIManagerTest {
protected:
    // Must happen before the load, because the HUD reads the saved values while it starts; written
    // afterwards they would leave the layout, marks and slider as they were.
    void BeforeLoad() override {
        DataManager::SetInputControls(3);
        DataManager::SetQualityLevel(1);
        DataManager::SetMusicVolume(0.4f);
    }
};

TEST_F(UIManagerSchemeTest, TheCityStartsInTheSavedLeftHandedLayoutAndZeroRestoresTheRightHand) {
    EXPECT_EQ(city.hud->m_CarDashboardDisplay->controllerButtons.get(), city.hud->m_LeftHandBtnsDashboard.get());
    EXPECT_EQ(city.hud->m_ControlsImages[3]->color, kGreen);
    EXPECT_EQ(city.hud->m_QualityImages[1]->color, kGreen);
    EXPECT_FLOAT_EQ(city.hud->m_MusicSlider->value(), 0.4f);
    // Leaving the left-handed layout has to swap the dashboard's buttons back and also take the
    // kit from Gyro to touch.
    city.hud->SetInputSystem(0);
    EXPECT_EQ(city.hud->m_CarDashboardDisplay->controllerButtons.get(), city.hud->m_RightHandBtnsDashboard.get());
    EXPECT_EQ(platform::CarControllerSettings::mobileControlScheme(), platform::MobileControlScheme::TouchScreen);
}

// With the kit's ad manager and a connectivity service that answers online.
class UIManagerAdsTest : public UIManagerTest {
protected:
    void BeforeLoad() override {
        engine::PlayerPrefs::SetInt("UseLogs", 1);
        connectivity = std::make_shared<platform::HttpConnectivity>();
        connectivity->SetMode(platform::NetworkMode::Online);
        // Provided before the scene is built, so the service is there when the ad manager comes
        // up.
        platform::ServiceRegistry::Provide<platform::IConnectivity>(connectivity);
    }
    void BuildExtra() override { ads = Make("AdsManager")->AddComponent<game::AdsManager>(); }
    // The service registry is process-wide state, so it is emptied here to keep this connectivity
    // out of later tests. It goes first, while the scene still stands; the fixture's own pointer
    // keeps the service alive until the fixture ends.
    void TearDown() override {
        platform::ServiceRegistry::Reset();
        UIManagerTest::TearDown();
    }
    // The request's connectivity answer came back: the reward waits in the ad manager. The probe runs on
    // the service's own thread in real time, so each frame first waits for that thread to go idle: a
    // count of frames alone is no bound on a loaded machine.
    void AnswerRequest() {
        // RunUntil stops as soon as the reward callback is set, and 500 limits the wait if no
        // answer comes. A failed ASSERT returns from this helper alone, so the calling test goes
        // on.
        ASSERT_TRUE(engine_.RunUntil(
            [&] {
                connectivity->Worker().WaitIdle();
                return ads->OnRewardComplete.IsSet();
            },
            500));
    }
    // The network reports the reward earned; the manager grants it 0.1 s later.
    void Reward() {
        ads->InvokeReward();
        engine_.RunSeconds(0.12f);
    }

    game::AdsManager* ads = nullptr;
    std::shared_ptr<platform::HttpConnectivity> connectivity;
};

// The car call runs in stages: the request, the answer, the reward, the fade, and the swap at full
// cover. The checks between them make sure that nothing of a later stage happens early.
TEST_F(UIManagerAdsTest, ThePhonesCarCallPaysThroughARewardedAdAndSwapsAtFullCover) {
    DriveCar(city.car);
    const Vector3 officerBefore = city.officer->transform()->position();
    city.hud->ReplaceWithCar(1);
    AnswerRequest();
    EXPECT_TRUE(Sent("MobilePurchaseCar"));
    EXPECT_EQ(city.officer->transform()->position(), officerBefore) << "nothing moves before the reward";
    Reward();
    EXPECT_TRUE(city.hud->m_FadeImage->gameObject()->activeSelf());
    // Reward has already run 0.12 seconds, of which the fade has had about 0.02. The swap is thus
    // still due at 1.82 and done at 2.07, and the image is gone at 2.62, past the hold that ends
    // near 2.5.
    engine_.RunSeconds(1.8f);
    EXPECT_EQ(city.gm->CurrentVehiclePlayer.get(), city.car);
    EXPECT_LT(city.hud->m_FadeImage->color.a, 1.0f);
    engine_.RunSeconds(0.25f);
    EXPECT_EQ(city.hud->m_FadeImage->color.a, 1.0f);
    EXPECT_EQ(city.gm->CurrentVehiclePlayer.get(), city.car2);
    EXPECT_EQ(city.gm->playerController, PlayerControls::CarControls);
    EXPECT_FALSE(city.gm->IsFromMobile);
    // A called car is taken over directly: no walking figure and no entry event, unlike a car
    // entered at its trigger.
    EXPECT_FALSE(city.car2->WalkToCarNPC->activeSelf());
    EXPECT_FALSE(Sent("GamePlayScene:Car:SportsCar:Enter"));
    EXPECT_EQ(platform::CarController::activePlayerVehicle(), city.car2->GetComponent<platform::CarController>());
    // The car left behind goes back to where it started with its marker on, so it can be entered
    // again.
    EXPECT_EQ(city.car->transform()->position(), city.car->InitialPosition);
    EXPECT_TRUE(city.car->VehicleSelect->gameObject()->activeSelf());
    // The officer is moved along with the swap, since getting out later has to happen at the new
    // car and not where the old one stood.
    EXPECT_LT(Vector3::Distance(city.officer->transform()->position(), city.car2->transform()->position()), 0.5f);
    engine_.RunSeconds(0.55f);
    EXPECT_FALSE(city.hud->m_FadeImage->gameObject()->activeSelf());
}

TEST_F(UIManagerAdsTest, CallingTheVehicleAlreadyRiddenShowsTheNoticeAndAsksForNoAd) {
    DriveCar(city.car);
    // Index 0 is the car being driven. The refusal must come before the ad, or the player would
    // watch one for nothing.
    city.hud->ReplaceWithCar(0);
    EXPECT_TRUE(city.gm->VehicleAlreadySelectedToast->activeSelf());
    city.hud->ReplaceWithCar(7);  // no such car
    // A few frames give a wrongly made request time to show up. There is no AnswerRequest here, as
    // it would wait for a reward that must not come.
    engine_.RunFrames(5);
    EXPECT_FALSE(ads->OnRewardComplete.IsSet());
    EXPECT_FALSE(Sent("MobilePurchaseCar"));
}

TEST_F(UIManagerAdsTest, ACalledCarWithoutItsVehiclePlayerStopsWithAnErrorAtFullCover) {
    // Appended after the two cars of the city, so it has index 2: a valid index to an object that
    // cannot be driven. That is why the request passes and the error appears when the swap is
    // made.
    city.gm->m_Cars.emplace_back(Make("StreetProp", {5, 0, 40}));
    city.hud->ReplaceWithCar(2);
    AnswerRequest();
    Reward();
    engine_.RunSeconds(2.05f);
    EXPECT_EQ(CountLogs(engine::LogType::Error, "or its VehiclePlayer is missing"), 1u);
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);
    // The flag marks a call made from the phone and has to be cleared on the error path too, or
    // the next ordinary entry would be treated as such a call.
    EXPECT_FALSE(city.gm->IsFromMobile);
}

TEST_F(UIManagerAdsTest, ThePhonesHelicopterCallFromACarLeavesNoCarCameraOn) {
    DriveCar(city.car);
    city.hud->ReplaceHelicopterFromMobile(0);
    AnswerRequest();
    Reward();
    engine_.RunSeconds(2.05f);
    EXPECT_EQ(city.gm->playerController, PlayerControls::Helicopter);
    EXPECT_TRUE(city.heliCamera->activeSelf());
    // The swap skips the usual way out of the car, so the car's camera has to be switched off by
    // the swap itself; two active cameras would compete for the view.
    EXPECT_FALSE(city.carCamera->activeSelf() || city.onFootCamera->activeSelf());
    EXPECT_TRUE(Shown(city.hud->m_HelicopterControlsPanel));
    EXPECT_TRUE(Sent("MobilePurchaseHelicopter"));
}

TEST_F(UIManagerAdsTest, ALockedBikeIsRiddenOnceForAnAdAndARewardAfterWalkingAwayDoesNothing) {
    Enter(city.bike);
    EXPECT_TRUE(Shown(city.hud->m_AdButton));
    city.hud->UnlockVehicle();
    AnswerRequest();
    Reward();
    EXPECT_EQ(city.gm->playerController, PlayerControls::BikeControls);
    // The ad pays for one ride and is not saved as an unlock, so the second Enter below offers the
    // ad button again.
    EXPECT_FALSE(DataManager::CheckVehicleUnlocked(city.bike->VehicleName));
    city.hud->PlayerLeaveBike();

    Enter(city.bike);
    city.hud->UnlockVehicle();
    AnswerRequest();
    // Leaving clears vehicleToUnlock while the ad is still running. The reward then finds no
    // vehicle to hand over, and the officer stays on foot.
    Leave(city.bike);
    Reward();
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);
}


// ---------------------------------------------------------------- mission panels

// Two mission zones with their targets, the mission panels and the timer label; an ad manager
// online, so that placements and the double reward's ad are asked for.
class UIManagerMissionTest : public UIManagerAdsTest {
protected:
    void BuildExtra() override {
        // The base makes the ad manager that AnswerRequest and Reward use, so it has to be called
        // from this override.
        UIManagerAdsTest::BuildExtra();
        UIManager* hud = city.hud;
        // Panels start hidden, so a panel found shown was opened by the HUD.
        auto panel = [](const std::string& name) {
            GameObject* go = Make(name);
            go->SetActive(false);
            return go;
        };
        auto text = [](const std::string& name) { return Make(name)->AddComponent<engine::Text>(); };
        hud->m_MissionPanel.reset(panel("MissionPanel"));
        hud->m_MissionTitle.reset(text("MissionTitle"));
        hud->m_MissionText.reset(text("MissionText"));
        hud->m_PoliceManMissionPanel.reset(panel("PoliceManMissionPanel"));
        hud->m_PoliceManMissionTitle.reset(text("PoliceManMissionTitle"));
        hud->m_PoliceManMissionText.reset(text("PoliceManMissionText"));
        hud->m_MissionMiniPanel.reset(panel("MissionMiniPanel"));
        hud->m_MissionMiniTitle.reset(text("MissionMiniTitle"));
        hud->m_MissionMiniText.reset(text("MissionMiniText"));
        hud->m_MissionCounterText.reset(text("MissionCounter"));
        hud->m_MissionInfoPanel.reset(panel("MissionInfoPanel"));
        hud->m_MissionInfoTitle.reset(text("MissionInfoTitle"));
        hud->m_MissionInfoText.reset(text("MissionInfoText"));
        hud->m_TimerPanel.reset(panel("TimerPanel"));
        hud->m_MissionCompletePanel.reset(panel("MissionCompletePanel"));
        hud->m_MissionFailedPanel.reset(panel("MissionFailedPanel"));
        hud->m_PoliceRankPanel.reset(panel("PoliceRankPanel"));
        hud->m_InappRatePanel.reset(panel("InappRatePanel"));

        missions = city.missions;
        missions->m_TimerText.reset(text("TimerText"));
        // The two zones differ in reward and time so that results tell them apart: 500 coins
        // against 200, and 60 seconds against 5. The short timer is for the time-out test.
        office = Zone("OfficeZone", game::MissionType::ReportToOffice, 500, 60.0f, {60, 0, 60});
        thief = Zone("ThiefZone", game::MissionType::FindThief, 200, 5.0f, {-60, 0, 60});
    }
    // Makes a zone with its target 40 units further along z and enters it in the manager's list.
    // Title and text are derived from the name, so a panel showing the wrong mission is noticed.
    game::MissionData* Zone(const std::string& name, game::MissionType type, int reward, float timer,
                            engine::Vector3 at) {
        GameObject* zone = Make(name, at, "Mission");
        Box(zone, {8, 4, 8}, true);
        GameObject* target = Make(name + "Target", at + engine::Vector3{0, 0, 40}, "MissionTarget");
        Box(target, {4, 4, 4}, true);
        // Hidden until the mission is accepted; the zone prompt test checks that accepting turns
        // it on.
        target->SetActive(false);
        auto* m = zone->AddComponent<game::MissionData>();
        m->m_MissionType = type;
        m->m_MissionReward = reward;
        m->m_MissionTimer = timer;
        m->m_MissionTitle = name + " title";
        m->m_MissionText = name + " text";
        m->m_TargetTransform.reset(target->transform());
        missions->m_MissionData.emplace_back(m);
        // An empty entry per zone keeps this list as long as m_MissionData.
        missions->m_MissionTargets.emplace_back();
        return m;
    }
    // An offer of `m` accepted on its panel, as the cycle's offer would be.
    void AcceptOffer(game::MissionData* m) {
        // The manager's mission has to be set before the accept, because showing the offer on the
        // panel does not choose what the manager runs. The true passed to AcceptMission says that
        // the answer came from the mini panel.
        missions->currMissionData.reset(m);
        city.hud->ShowMiniMissionUI(m);
        city.hud->AcceptMission(true);
        ASSERT_TRUE(missions->missionRunning);
    }
    // The full cover of the fade and the half second after it.
    void RunFade() { engine_.RunSeconds(UIManager::kFadeDuration + UIManager::kFadeHold + 0.1f); }
    // Counts whole ids by equality, so an id that merely contains the text is not included. It
    // serves where the number of events matters and not just whether one was sent.
    size_t Count(const std::string& id) const {
        size_t n = 0;
        for (const auto& e : DesignEvents()) n += e == id;
        return n;
    }

    game::MissionManager* missions = nullptr;
    game::MissionData* office = nullptr;
    game::MissionData* thief = nullptr;
};

TEST_F(UIManagerMissionTest, AnOfferLeftAloneCountsFromNineAndAcceptsItselfNineSecondsLater) {
    UIManager* hud = city.hud;
    // The first offer comes at 10 seconds, so 0.05 seconds of its countdown have passed here. The
    // later checks fall at 4.05, 8.9 and 9.1 seconds of the offer: 9 - 4 = 5, 9 - 8 = 1, and then
    // 0 with the automatic accept.
    engine_.RunSeconds(10.05f);  // the cycle's first offer
    ASSERT_TRUE(Shown(hud->m_MissionMiniPanel));
    game::MissionData* offered = missions->currMissionData.get();
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(hud->m_CurMissionData.get(), offered);
    EXPECT_EQ(hud->m_MissionMiniTitle->text, offered->m_MissionTitle);
    EXPECT_EQ(hud->m_MissionMiniText->text, offered->m_MissionText);
    EXPECT_EQ(hud->m_MissionCounterText->text, "(9)");
    engine_.RunSeconds(4.0f);
    EXPECT_EQ(hud->m_MissionCounterText->text, "(5)");
    engine_.RunSeconds(4.85f);
    EXPECT_EQ(hud->m_MissionCounterText->text, "(1)");
    EXPECT_TRUE(Shown(hud->m_MissionMiniPanel));
    EXPECT_FALSE(missions->missionRunning);
    engine_.RunSeconds(0.2f);
    EXPECT_EQ(hud->m_MissionCounterText->text, "(0)");
    EXPECT_FALSE(Shown(hud->m_MissionMiniPanel));
    // The labels are emptied on closing, so that no old mission flashes up when the panel is next
    // opened.
    EXPECT_EQ(hud->m_MissionMiniTitle->text, "");
    EXPECT_TRUE(Shown(hud->m_TimerPanel));
    EXPECT_TRUE(missions->missionRunning);
    EXPECT_EQ(missions->GetCurrentMission(), offered);
    // The countdown must be let go at its end; a leftover one would still count as an open offer.
    EXPECT_FALSE(hud->MissionAcceptCounter);
    EXPECT_EQ(game::AnalyticsManager::PlacementName, "MiniMissionAccepted");
}

TEST_F(UIManagerMissionTest, ASecondOfferWhileOneIsShownIsDroppedAndAfterADecisionShowsNormally) {
    UIManager* hud = city.hud;
    hud->ShowMiniMissionUI(office);
    engine_.RunSeconds(3.0f);
    // Dropped completely: mission, title and countdown stay with the first offer, which after 3
    // seconds reads 9 - 3 = 6.
    hud->ShowMiniMissionUI(thief);
    EXPECT_EQ(hud->m_CurMissionData.get(), office);
    EXPECT_EQ(hud->m_MissionMiniTitle->text, office->m_MissionTitle);
    EXPECT_EQ(hud->m_MissionCounterText->text, "(6)");  // the first countdown goes on
    hud->RejectMission(true);
    EXPECT_EQ(game::AnalyticsManager::PlacementName, "MiniMissionRejected");
    EXPECT_TRUE(Sent("GamePlayScene:Mission Rejected By Mini Panel"));
    EXPECT_FALSE(Shown(hud->m_MissionMiniPanel));
    EXPECT_FALSE(missions->missionRunning);
    // After the rejection the same offer goes through and counts from 9, which shows that the old
    // countdown was stopped and not continued.
    hud->ShowMiniMissionUI(thief);
    EXPECT_EQ(hud->m_CurMissionData.get(), thief);
    EXPECT_EQ(hud->m_MissionCounterText->text, "(9)");
}

TEST_F(UIManagerMissionTest, DrivingIntoAZoneClosesTheOfferAtTheNextTickWithoutAnAnswer) {
    UIManager* hud = city.hud;
    // The countdown asks the current vehicle whether it has entered a zone, so there has to be
    // one; it is set directly instead of being driven.
    city.gm->CurrentVehiclePlayer.reset(city.car);
    hud->ShowMiniMissionUI(office);
    engine_.RunSeconds(2.5f);
    // Set at 2.5 seconds, between two ticks. The tick at 3 seconds still writes (6) and closes the
    // panel, and nothing is accepted or rejected.
    city.car->HasTriggredNewMission = true;
    engine_.RunSeconds(0.6f);
    EXPECT_FALSE(Shown(hud->m_MissionMiniPanel));
    EXPECT_EQ(hud->m_MissionCounterText->text, "(6)");
    EXPECT_FALSE(missions->missionRunning);
    EXPECT_FALSE(Sent("GamePlayScene:Mission Rejected By Mini Panel"));
    // Takes the total past 11 seconds, beyond the 9 at which the offer would have accepted itself,
    // to show that the countdown has really ended.
    engine_.RunSeconds(8.0f);
    EXPECT_FALSE(missions->missionRunning);
}

TEST_F(UIManagerMissionTest, AZonePromptStandsAfterTheFadeAndAcceptingStartsItsMission) {
    UIManager* hud = city.hud;
    hud->ShowUIToStartMission(office);
    EXPECT_FALSE(Shown(hud->m_PoliceControlsPanel));
    EXPECT_EQ(game::AnalyticsManager::PlacementName, "Mission_Panel_Appear");
    // The panel opens at the full cover, two seconds in: not yet at 1.9, but at 2.1. The officer's
    // controls go away at once, so nobody can walk off during the fade.
    engine_.RunSeconds(1.9f);
    EXPECT_FALSE(Shown(hud->m_MissionPanel));
    engine_.RunSeconds(0.2f);
    EXPECT_TRUE(Shown(hud->m_MissionPanel));
    EXPECT_EQ(hud->m_MissionTitle->text, office->m_MissionTitle);
    EXPECT_EQ(hud->m_MissionText->text, office->m_MissionText);
    // ShowUIToStartMission hands nothing to the manager, so the test does what the vehicle would
    // do; without it the accept has no mission to start.
    missions->currMissionData.reset(office);  // the vehicle's hand-over on the select raise
    hud->AcceptMission();
    EXPECT_FALSE(Shown(hud->m_MissionPanel));
    EXPECT_TRUE(Shown(hud->m_TimerPanel));
    EXPECT_TRUE(Shown(hud->m_PoliceControlsPanel));
    EXPECT_TRUE(missions->missionRunning);
    EXPECT_TRUE(office->m_TargetTransform->gameObject()->activeSelf());
}

TEST_F(UIManagerMissionTest, RejectingAZonePromptBringsTheZonesBackSevenSecondsLater) {
    UIManager* hud = city.hud;
    // The zones are hidden first, as they would otherwise be active all along and the check after
    // seven seconds would prove nothing.
    missions->HideAllMissions();
    hud->RejectMission();
    EXPECT_TRUE(Sent("GamePlayScene:Mission Rejected"));
    // The delay is checked from both sides, at 6.9 and 7.1 seconds.
    engine_.RunSeconds(6.9f);
    EXPECT_FALSE(office->gameObject()->activeSelf());
    engine_.RunSeconds(0.2f);
    EXPECT_TRUE(office->gameObject()->activeSelf());
    EXPECT_TRUE(thief->gameObject()->activeSelf());
}

TEST_F(UIManagerMissionTest, TheRewardIsPaidAndSavedAtFullCoverAndOnlyTheFirstCompletionShowsTheRankPanels) {
    UIManager* hud = city.hud;
    const int before = DataManager::GetCoins();
    AcceptOffer(office);
    missions->MissionComplete();
    EXPECT_FALSE(Shown(hud->m_TimerPanel));
    EXPECT_FALSE(Shown(hud->m_PoliceControlsPanel));
    EXPECT_EQ(game::AnalyticsManager::PlacementName, "LevelComplete");
    engine_.RunSeconds(1.9f);
    // Still unpaid at 1.9 seconds: the reward belongs to the fade's action, together with the
    // panel that announces it.
    EXPECT_EQ(DataManager::GetCoins(), before);
    EXPECT_FALSE(Shown(hud->m_MissionCompletePanel));
    engine_.RunSeconds(0.2f);
    EXPECT_EQ(DataManager::GetCoins(), before + 500);
    // Read from the store itself and not through DataManager; the default of -1 would show a key
    // that had not been written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::SaveKeys::Coins, -1), before + 500) << "the reward is in the store";
    EXPECT_TRUE(Shown(hud->m_MissionCompletePanel));
    EXPECT_TRUE(Shown(hud->m_InappRatePanel));
    EXPECT_TRUE(Shown(hud->m_PoliceRankPanel));
    EXPECT_NE(DataManager::GetRank(), 0);
    // Lets the rest of this fade run out, so that the next completion begins with a fade of its
    // own.
    RunFade();

    // Closed by hand, because NextMissions is not expected to do it. If they were left open, the
    // last two checks could not tell whether the second completion had shown them again.
    hud->m_InappRatePanel->SetActive(false);
    hud->m_PoliceRankPanel->SetActive(false);
    hud->NextMissions();
    EXPECT_FALSE(Shown(hud->m_MissionCompletePanel));
    EXPECT_TRUE(Sent("NextMissionBtn:Clicked"));
    EXPECT_TRUE(thief->gameObject()->activeSelf()) << "the restart brings the zones back";
    AcceptOffer(thief);
    missions->MissionComplete();
    RunFade();
    // 500 for the office and 200 for the thief make 700 in all, so the second completion pays its
    // own reward and not the first one again.
    EXPECT_EQ(DataManager::GetCoins(), before + 700);
    EXPECT_TRUE(Shown(hud->m_MissionCompletePanel));
    EXPECT_FALSE(Shown(hud->m_InappRatePanel));
    EXPECT_FALSE(Shown(hud->m_PoliceRankPanel));
}

TEST_F(UIManagerMissionTest, ACompletionPaysTheMissionCompletedNotTheOneShownLast) {
    const int before = DataManager::GetCoins();
    // Leaves the thief mission as the one last shown. The completion is then announced for the
    // office, so the payment must be 500; 200 would mean it was taken from the panel's last offer.
    city.hud->ShowMiniMissionUI(thief);  // shown, then taken over by an on-foot mission
    city.hud->HideMiniMissionUI();
    city.hud->ShowMissionCompleteUI(office);
    city.hud->MissionComleted();
    RunFade();
    EXPECT_EQ(DataManager::GetCoins(), before + 500);
}

TEST_F(UIManagerMissionTest, WithNoMissionRememberedThePanelsShowAndNoCoinsAreAdded) {
    const int before = DataManager::GetCoins();
    // Called without a mission having been shown or accepted. The player must still get the panel
    // and its way onward, with a reward of nothing.
    city.hud->MissionComleted();
    RunFade();
    EXPECT_TRUE(Shown(city.hud->m_MissionCompletePanel));
    EXPECT_EQ(DataManager::GetCoins(), before);
}

TEST_F(UIManagerMissionTest, TheDoubleRewardPaysTheRewardOnceMoreAndTheOffersGoOn) {
    UIManager* hud = city.hud;
    const int before = DataManager::GetCoins();
    AcceptOffer(office);
    missions->MissionComplete();
    RunFade();
    // ASSERT, because the sums below build on the first payment: 500 now and 500 more from the ad
    // make 1000.
    ASSERT_EQ(DataManager::GetCoins(), before + 500);
    hud->DoubleRewardOnReward();
    AnswerRequest();
    Reward();
    EXPECT_EQ(DataManager::GetCoins(), before + 1000);
    EXPECT_FALSE(Shown(hud->m_MissionCompletePanel));
    EXPECT_TRUE(Shown(hud->m_PoliceControlsPanel));
    // One double reward leaves this event twice, so a single count of it does not equal one ad.
    EXPECT_EQ(Count("DoubleReward:Clicked"), 2u);
    EXPECT_FALSE(missions->GetCurrentMission()) << "reset as the next-mission button does";
    EXPECT_TRUE(office->gameObject()->activeSelf()) << "the restart brings every zone back";
    EXPECT_TRUE(thief->gameObject()->activeSelf());
    EXPECT_TRUE(missions->missionCallCoroutine) << "the offer cycle restarted";
    // A second reward for the same ad pays nothing more.
    hud->DoubleRewardOnReward();
    AnswerRequest();
    Reward();
    EXPECT_EQ(DataManager::GetCoins(), before + 1000);
}

TEST_F(UIManagerMissionTest, ATimedOutMissionFailsOnceWithTimesUpAndChangesNoCoins) {
    UIManager* hud = city.hud;
    const int before = DataManager::GetCoins();
    AcceptOffer(thief);  // 5 seconds
    engine_.RunSeconds(5.1f);
    EXPECT_EQ(missions->m_TimerText->text, "Time's Up!");
    EXPECT_FALSE(Shown(hud->m_TimerPanel));
    EXPECT_FALSE(Shown(hud->m_PoliceControlsPanel));
    EXPECT_EQ(game::AnalyticsManager::PlacementName, "LevelFailed");
    // Checked before the fade has run, so the event cannot depend on the fade's action; the same
    // count further down shows that the action does not send it again.
    EXPECT_EQ(Count("LevelFailed"), 1u) << "sent at once, not at full cover";
    RunFade();
    // Waits for another full mission time to make sure that the ended timer does not fail the
    // mission a second time.
    engine_.RunSeconds(5.0f);
    EXPECT_TRUE(Shown(hud->m_MissionFailedPanel));
    EXPECT_EQ(Count("LevelFailed"), 1u);
    EXPECT_EQ(Count("GamePlayScene:Mission:FindThief:Failed"), 1u);
    EXPECT_EQ(DataManager::GetCoins(), before);
    // Reaching the target after the time-out must pay nothing, even though the manager is told of
    // a completion.
    missions->MissionComplete();  // the target reached too late
    RunFade();
    EXPECT_EQ(DataManager::GetCoins(), before);
    hud->NextMissions();
    EXPECT_FALSE(Shown(hud->m_MissionFailedPanel));
}

TEST_F(UIManagerMissionTest, ThePhonesChoiceShowsTheInfoForThreeSecondsRestartedByASecondChoice) {
    UIManager* hud = city.hud;
    // An offer is open when the phone chooses, so the choice has to close it; otherwise its
    // countdown would later accept a different mission.
    hud->ShowMiniMissionUI(thief);
    missions->MissionSelectByMobile(static_cast<int>(game::MissionType::ReportToOffice));
    EXPECT_FALSE(Shown(hud->m_MissionMiniPanel));
    EXPECT_TRUE(Shown(hud->m_TimerPanel));
    EXPECT_TRUE(Shown(hud->m_MissionInfoPanel));
    EXPECT_EQ(hud->m_MissionInfoTitle->text, office->m_MissionTitle);
    EXPECT_EQ(hud->m_CurMissionData.get(), office);
    EXPECT_TRUE(missions->missionRunning);
    engine_.RunSeconds(2.0f);
    // The first choice would hide the panel at 3 seconds and the second, made at 2, at 5. It is
    // checked at 4, where a timer left over from the first would already have closed it, and at
    // 5.1.
    missions->MissionSelectByMobile(static_cast<int>(game::MissionType::FindThief));
    EXPECT_EQ(hud->m_MissionInfoTitle->text, thief->m_MissionTitle);
    engine_.RunSeconds(2.0f);
    EXPECT_TRUE(Shown(hud->m_MissionInfoPanel)) << "the second choice has its own 3 seconds";
    engine_.RunSeconds(1.1f);
    EXPECT_FALSE(Shown(hud->m_MissionInfoPanel));
    EXPECT_EQ(hud->m_MissionInfoTitle->text, "");
}

TEST_F(UIManagerMissionTest, APoliceManPromptAcceptedPutsTheOfficerControlsBackWithoutTheMissions) {
    UIManager* hud = city.hud;
    // Set beforehand to see that the on-foot prompt leaves the remembered mission alone: it fills
    // its own panel with the office texts, and the thief stays in m_CurMissionData.
    hud->m_CurMissionData.reset(thief);
    hud->ShowUIToStartPoliceManMission(office);
    RunFade();
    EXPECT_TRUE(Shown(hud->m_PoliceManMissionPanel));
    EXPECT_EQ(hud->m_PoliceManMissionTitle->text, office->m_MissionTitle);
    EXPECT_EQ(hud->m_CurMissionData.get(), thief);
    // Both flags are set the wrong way round, so the accept has to correct them and does not pass
    // on values that were right already.
    hud->carControlsEnabled = true;
    hud->policeManControls = false;
    hud->AcceptMissionPoliceman();
    EXPECT_FALSE(Shown(hud->m_PoliceManMissionPanel));
    EXPECT_TRUE(hud->policeManControls);
    EXPECT_FALSE(hud->carControlsEnabled);
    // Accepting this prompt restores the controls; starting the mission in the manager is not part
    // of it.
    EXPECT_FALSE(missions->missionRunning);
}

TEST_F(UIManagerMissionTest, TheHelicopterOfferHandsTheHelicopterOverWithoutTheAd) {
    UIManager* hud = city.hud;
    hud->RequireHelicopterUI();
    EXPECT_TRUE(Shown(hud->m_HelicopterRequiredPanel));
    // Hands over at once: the GUID and the control flag are checked without an ad being answered
    // or a fade being run, unlike the phone's helicopter call.
    hud->ReplaceHelicopterForMission(0);
    EXPECT_FALSE(Shown(hud->m_HelicopterRequiredPanel));
    EXPECT_EQ(UIManager::enterIndexGUID, city.heli->VehicleGUID);
    EXPECT_TRUE(hud->helicopterControlsEnabled);
}

}  // namespace
}  // namespace gameplay_test
