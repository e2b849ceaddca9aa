// The HUD's controls half: enter and ad buttons at a vehicle's trigger, the upright test, the control
// sets of each mode, the fade, the pedestrian-hit penalty, the settings, drift and siren, the ride paid
// by a rewarded ad and the phone's vehicle calls behind the fade.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/CityRig.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "gameplay/control/PoliceLights.h"
#include "monetization/AdsManager.h"
#include "packages/CarControllerSettings.h"
#include "services/ServiceRegistry.h"
#include "services/connectivity/HttpConnectivity.h"
#include "shell/DataManager.h"

namespace gameplay_test {
namespace {

using engine::Quaternion;
using game::DataManager;

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGreen{0, 1, 0, 1};

class UIManagerTest : public CityTest {
protected:
    bool Shown(const engine::Ref<GameObject>& go) const { return go->activeSelf(); }
    // Stands the officer in (or out of) the vehicle's entry trigger, as the officer's contacts do.
    void Enter(VehiclePlayer* v) {
        GameObject* marker = v->VehicleSelect->gameObject();
        if (v->m_VehicleType == game::VehicleType::Car) game::Player::OnTriggerEnterCar(0, marker);
        if (v->m_VehicleType == game::VehicleType::Bike) game::Player::OnTriggerEnterBike(0, marker);
        if (v->m_VehicleType == game::VehicleType::Helicopter) game::Player::OnTriggerEnterHelicopter(0, marker);
    }
    void Leave(VehiclePlayer* v) {
        GameObject* marker = v->VehicleSelect->gameObject();
        if (v->m_VehicleType == game::VehicleType::Car) game::Player::OnTriggerExitCar(0, marker);
        if (v->m_VehicleType == game::VehicleType::Bike) game::Player::OnTriggerExitBike(0, marker);
        if (v->m_VehicleType == game::VehicleType::Helicopter) game::Player::OnTriggerExitHelicopter(0, marker);
    }
    static void Unlock(VehiclePlayer* v) { DataManager::SetVehicleUnlocked(v->VehicleName); }
    void Tilt(VehiclePlayer* v, float upDotWorldUp) {
        v->transform()->set_rotation(Quaternion::Euler(0, 0, std::acos(upDotWorldUp) * 57.29578f));
    }
    // The car entered with the enter button, its walk and timeline played out.
    void DriveCar(VehiclePlayer* car) {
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
        bool UIManager::*flag;
    };
    for (const Case& c : {Case{city.car, city.hud->m_EnterButton, &UIManager::carTriggered},
                          Case{city.heli, city.hud->m_EnterButtonInHelicopter, &UIManager::helicopterTriggered},
                          Case{city.bike, city.hud->m_EnterButtonInBike, &UIManager::bikeTriggered}}) {
        for (bool unlocked : {false, true}) {
            if (unlocked) Unlock(c.vehicle);
            Enter(c.vehicle);
            EXPECT_EQ(Shown(c.enter), unlocked) << c.vehicle->VehicleName;
            EXPECT_EQ(Shown(city.hud->m_AdButton), !unlocked) << c.vehicle->VehicleName;
            EXPECT_TRUE(city.hud->*c.flag);
            EXPECT_EQ(city.hud->vehicleToUnlock.get(), c.vehicle);
            EXPECT_EQ(UIManager::enterIndexGUID, c.vehicle->VehicleGUID);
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

TEST_F(UIManagerTest, LeavingAnotherVehiclesTriggerKeepsTheButtonOfTheOneAtHand) {
    Unlock(city.car);
    Enter(city.car);
    Leave(city.car2);
    EXPECT_TRUE(Shown(city.hud->m_EnterButton));
    EXPECT_EQ(city.hud->vehicleToUnlock.get(), city.car);
    EXPECT_EQ(UIManager::enterIndexGUID, city.car->VehicleGUID);
    // With no vehicle remembered an exit does nothing.
    Leave(city.car);
    Leave(city.car);
    EXPECT_EQ(UIManager::enterIndexGUID, "");
}

TEST_F(UIManagerTest, ACarIsEnteredOnlyWhileItsUpVectorGivesATenthOrMore) {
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
        EXPECT_EQ(city.hud->carTriggered, !enters);
        if (enters) {
            // Back out for the next case without driving.
            city.gm->CurrentVehiclePlayer.reset();
            city.gm->IsInsideVehicle = false;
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
    for (auto* set : {&city.hud->m_CarControlsCanvas, &city.hud->m_PoliceControlsPanel, &city.hud->m_MapCanvas})
        EXPECT_FALSE(Shown(*set));
    EXPECT_FALSE(city.hud->carControlsEnabled || city.hud->policeManControls);
    city.player->ExitCarAnimationEnded();
    EXPECT_TRUE(Shown(city.hud->m_PoliceControlsPanel) && Shown(city.hud->m_MapCanvas));
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);

    Unlock(city.bike);
    Enter(city.bike);
    city.hud->PlayerEnterInBike();
    EXPECT_EQ(city.gm->playerController, PlayerControls::BikeControls);
    EXPECT_TRUE(Shown(city.hud->m_BikeControlsCanvas));
    EXPECT_FALSE(Shown(city.hud->m_MapCanvas) || Shown(city.hud->m_EnterButtonInBike));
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
    city.hud->PlayerLeaveHelicopter();
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);
    EXPECT_FALSE(Shown(city.hud->m_HelicopterControlsPanel) || Shown(city.hud->m_HeliControlPanel));
}

TEST_F(UIManagerTest, TheEnterButtonsClickThroughTheirHooks) {
    Unlock(city.bike);
    Enter(city.bike);
    EXPECT_TRUE(city.hud->enterButtonInBike->Click());
    EXPECT_EQ(city.gm->playerController, PlayerControls::BikeControls);
}

TEST_F(UIManagerTest, APedestrianHitCostsTwentyCoinsOnlyAboveTwenty) {
    for (auto [before, after] : {std::pair{21, 1}, std::pair{20, 20}, std::pair{5, 5}, std::pair{500, 480}}) {
        DataManager::AddCoins(before - DataManager::GetCoins());
        game::VehiclePlayer::PedestrianKilled();
        EXPECT_EQ(DataManager::GetCoins(), after) << before;
    }
}

TEST_F(UIManagerTest, TwoHitsASecondApartKeepTheNoticeUntilTwoSecondsAfterTheSecond) {
    DataManager::AddCoins(21 - DataManager::GetCoins());
    game::VehiclePlayer::PedestrianKilled();
    EXPECT_TRUE(Shown(city.hud->m_HitPanel));
    engine_.RunSeconds(1.0f);
    game::VehiclePlayer::PedestrianKilled();
    EXPECT_EQ(DataManager::GetCoins(), 1);
    engine_.RunSeconds(1.9f);
    EXPECT_TRUE(Shown(city.hud->m_HitPanel));
    engine_.RunSeconds(0.2f);
    EXPECT_FALSE(Shown(city.hud->m_HitPanel));
}

TEST_F(UIManagerTest, TheFadesActionRunsAtFullCoverAndTheImageGoesHalfASecondLater) {
    const float start = engine::Time::time;
    float ranAt = -1.0f, alphaThen = -1.0f;
    city.hud->FadeImage([&] {
        ranAt = engine::Time::time - start;
        alphaThen = city.hud->m_FadeImage->color.a;
    });
    EXPECT_TRUE(city.hud->m_FadeImage->gameObject()->activeSelf());
    engine_.RunSeconds(1.0f);
    EXPECT_NEAR(city.hud->m_FadeImage->color.a, 0.5f, 0.03f);
    EXPECT_LT(ranAt, 0.0f);
    engine_.RunSeconds(1.05f);
    EXPECT_NEAR(ranAt, 2.0f, 0.03f);
    EXPECT_EQ(alphaThen, 1.0f);
    EXPECT_EQ(city.hud->m_FadeImage->color.r, 0.0f) << "the scene's colour is kept";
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
    city.hud->SetInputSystem(3);
    EXPECT_EQ(DataManager::GetInputControls(), 3);
    EXPECT_EQ(CarControllerSettings::mobileControlScheme(), MobileControlScheme::Gyro);
    EXPECT_EQ(city.hud->m_CarDashboardDisplay->controllerButtons.get(), city.hud->m_LeftHandBtnsDashboard.get());
    EXPECT_TRUE(city.hud->m_LeftHandMobileBtns->enabled());
    EXPECT_FALSE(city.hud->m_RightHandMobileBtns->enabled());
    EXPECT_FALSE(Shown(city.hud->m_RightHandBtnsDashboard));
    EXPECT_EQ(city.hud->m_ControlsImages[2]->color, kWhite);
    for (int bad : {-1, 4, 99}) city.hud->SetInputSystem(bad);
    EXPECT_EQ(DataManager::GetInputControls(), 3);
    EXPECT_EQ(city.hud->m_ControlsImages[3]->color, kGreen);
}

TEST_F(UIManagerTest, QualityVolumesDriftAndSiren) {
    city.hud->SetQualityLevel(4);
    EXPECT_EQ(DataManager::GetQualityLevel(), 4);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 4);
    EXPECT_EQ(city.hud->m_QualityImages[4]->color, kGreen);
    city.hud->SetQualityLevel(6);
    EXPECT_EQ(DataManager::GetQualityLevel(), 4);

    std::vector<float> music, sound;
    UIManager::OnMusicChange.Add(engine::Delegate<float>::Lambda(this, "m", [&](float v) { music.push_back(v); }));
    UIManager::OnSoundChange.Add(engine::Delegate<float>::Lambda(this, "s", [&](float v) { sound.push_back(v); }));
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

    city.hud->SetDrifting();
    EXPECT_EQ(platform::CarControllerSettings::behaviourPresetIndex(), 2);
    EXPECT_EQ(city.hud->m_DriftImage->color, kGreen);
    city.hud->SetDrifting();
    EXPECT_EQ(platform::CarControllerSettings::behaviourPresetIndex(), 0);
    EXPECT_EQ(city.hud->m_DriftImage->color, kWhite);

    city.hud->SetPoliceSiren();  // on foot: nothing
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
    city.hud->OnPlayerSitOnBike(city.bike->VehicleGUID);
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);
}

class UIManagerSchemeTest : public UIManagerTest {
protected:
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
    city.hud->SetInputSystem(0);
    EXPECT_EQ(city.hud->m_CarDashboardDisplay->controllerButtons.get(), city.hud->m_RightHandBtnsDashboard.get());
    EXPECT_EQ(platform::CarControllerSettings::mobileControlScheme(), platform::MobileControlScheme::TouchScreen);
}

// With the kit's ad manager and a connectivity service that answers online.
class UIManagerAdsTest : public UIManagerTest {
protected:
    void BeforeLoad() override {
        engine::PlayerPrefs::SetInt("UseLogs", 1);
        auto connectivity = std::make_shared<platform::HttpConnectivity>();
        connectivity->SetMode(platform::NetworkMode::Online);
        platform::ServiceRegistry::Provide<platform::IConnectivity>(connectivity);
    }
    void BuildExtra() override { ads = Make("AdsManager")->AddComponent<game::AdsManager>(); }
    void TearDown() override {
        platform::ServiceRegistry::Reset();
        UIManagerTest::TearDown();
    }
    // The request's connectivity answer came back: the reward waits in the ad manager.
    void AnswerRequest() {
        ASSERT_TRUE(engine_.RunUntil([&] { return ads->OnRewardComplete.IsSet(); }, 500));
    }
    // The network reports the reward earned; the manager grants it 0.1 s later.
    void Reward() {
        ads->InvokeReward();
        engine_.RunSeconds(0.12f);
    }

    game::AdsManager* ads = nullptr;
};

TEST_F(UIManagerAdsTest, ThePhonesCarCallPaysThroughARewardedAdAndSwapsAtFullCover) {
    DriveCar(city.car);
    const Vector3 officerBefore = city.officer->transform()->position();
    city.hud->ReplaceWithCar(1);
    AnswerRequest();
    EXPECT_TRUE(Sent("MobilePurchaseCar"));
    EXPECT_EQ(city.officer->transform()->position(), officerBefore) << "nothing moves before the reward";
    Reward();
    EXPECT_TRUE(city.hud->m_FadeImage->gameObject()->activeSelf());
    engine_.RunSeconds(1.8f);
    EXPECT_EQ(city.gm->CurrentVehiclePlayer.get(), city.car);
    EXPECT_LT(city.hud->m_FadeImage->color.a, 1.0f);
    engine_.RunSeconds(0.25f);
    EXPECT_EQ(city.hud->m_FadeImage->color.a, 1.0f);
    EXPECT_EQ(city.gm->CurrentVehiclePlayer.get(), city.car2);
    EXPECT_EQ(city.gm->playerController, PlayerControls::CarControls);
    EXPECT_FALSE(city.gm->IsFromMobile);
    EXPECT_FALSE(city.car2->WalkToCarNPC->activeSelf());
    EXPECT_FALSE(Sent("GamePlayScene:Car:SportsCar:Enter"));
    EXPECT_EQ(platform::CarController::activePlayerVehicle(), city.car2->GetComponent<platform::CarController>());
    EXPECT_EQ(city.car->transform()->position(), city.car->InitialPosition);
    EXPECT_TRUE(city.car->VehicleSelect->gameObject()->activeSelf());
    EXPECT_LT(Vector3::Distance(city.officer->transform()->position(), city.car2->transform()->position()), 0.5f);
    engine_.RunSeconds(0.55f);
    EXPECT_FALSE(city.hud->m_FadeImage->gameObject()->activeSelf());
}

TEST_F(UIManagerAdsTest, CallingTheVehicleAlreadyRiddenShowsTheNoticeAndAsksForNoAd) {
    DriveCar(city.car);
    city.hud->ReplaceWithCar(0);
    EXPECT_TRUE(city.gm->VehicleAlreadySelectedToast->activeSelf());
    city.hud->ReplaceWithCar(7);  // no such car
    engine_.RunFrames(5);
    EXPECT_FALSE(ads->OnRewardComplete.IsSet());
    EXPECT_FALSE(Sent("MobilePurchaseCar"));
}

TEST_F(UIManagerAdsTest, ACalledCarWithoutItsVehiclePlayerStopsWithAnErrorAtFullCover) {
    city.gm->m_Cars.emplace_back(Make("StreetProp", {5, 0, 40}));
    city.hud->ReplaceWithCar(2);
    AnswerRequest();
    Reward();
    engine_.RunSeconds(2.05f);
    EXPECT_EQ(CountLogs(engine::LogType::Error, "or its VehiclePlayer is missing"), 1u);
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);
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
    EXPECT_FALSE(DataManager::CheckVehicleUnlocked(city.bike->VehicleName));
    city.hud->PlayerLeaveBike();

    Enter(city.bike);
    city.hud->UnlockVehicle();
    AnswerRequest();
    Leave(city.bike);
    Reward();
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);
}

}  // namespace
}  // namespace gameplay_test
