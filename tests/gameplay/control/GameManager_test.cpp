// The scene controller: the session event, its one instance, the walk-enter-drive-leave road of a car,
// boarding and leaving the bike and the helicopter, the phone swaps, the mission freezes and the
// teardown of the HUD's delegate fields.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/store/PlayerPrefs.h"
#include "gameplay/CityRig.h"
#include "gameplay/control/SceneRestartHook.h"
#include "gameplay/missions/MissionData.h"
#include "gameplay/missions/SetGpsToTarget.h"
#include "monetization/AdsManager.h"
#include "monetization/AdsRemoteSettings.h"
#include "packages/CarCameraView.h"
#include "shell/MusicManager.h"

namespace gameplay_test {
namespace {

using engine::Quaternion;

TEST(GameManagerSession, SessionEventCarriesTheSavedIndexOrOne) {
    // A saved value of 0 stands for a missing preference, since the write below is skipped for it;
    // the event must then carry 1.
    for (auto [saved, expected] : {std::pair{0, "Session1"}, std::pair{7, "Session7"}}) {
        // Each pass gets an engine of its own, so the city is built again and sends its session
        // event afresh.
        engine::Engine engine(FrameOptions(0.02f));
        if (saved) engine::PlayerPrefs::SetInt("sessionIndex", saved);
        // The capture begins before the boot because the event may be sent as early as the city's
        // creation.
        engine::trace::StartCapture();
        engine::SceneManager::SetBuildList({{"City", [](engine::Scene&, std::string*) {
                                                 BuildCity();
                                                 return true;
                                             }}});
        ASSERT_TRUE(engine.Boot(0));
        engine.StepFrame();
        std::vector<std::string> sessions;
        // Other design events may be sent as well, so just those whose id begins with Session are
        // kept.
        for (const auto& t : engine::trace::Captured("design_event"))
            if (std::string(t["id"]).rfind("Session", 0) == 0) sessions.push_back(t["id"]);
        engine::trace::StopCapture();
        // Comparing the whole list checks the number as well as the text: a second session event
        // would fail too.
        EXPECT_EQ(sessions, std::vector<std::string>{expected});
    }
}

class GameManagerTest : public CityTest {
protected:
    platform::CarController* Car() const { return city.car->GetComponent<platform::CarController>(); }
    engine::Rigidbody* CarBody() const { return city.car->GetComponent<engine::Rigidbody>(); }
    // The car is parked and frozen, as the package needs it to stand still.
    void ExpectFrozen(platform::CarController* car) {
        EXPECT_FALSE(car->enabled());
        EXPECT_FALSE(car->canControl);
        EXPECT_FLOAT_EQ(car->brakeInput, 1.0f);
        EXPECT_FALSE(car->engineRunning());
        EXPECT_TRUE(car->GetComponent<engine::Rigidbody>()->isKinematic);
    }
    // The complete on-foot state, used after every way out of a vehicle. It takes in the three
    // vehicle cameras and the current vehicle, so a way out that forgets one part fails here.
    void ExpectOnFoot() {
        EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);
        EXPECT_TRUE(city.officer->activeSelf());
        EXPECT_TRUE(city.onFootCamera->activeSelf());
        EXPECT_FALSE(city.carCamera->activeSelf());
        EXPECT_FALSE(city.bikeCamera->activeSelf());
        EXPECT_FALSE(city.heliCamera->activeSelf());
        EXPECT_FALSE(city.gm->CurrentVehiclePlayer);
        EXPECT_FALSE(city.gm->IsInsideVehicle);
    }
    // The HUD's raise of a car entry, then the walker's arrival and the enter timeline's end.
    void DriveCar(VehiclePlayer* car) {
        // The calls must come in this order: the first makes the car current and starts the walk,
        // the second starts the enter timeline, and the third switches the mode to driving. The
        // walker itself does not have to arrive, which saves running frames.
        city.hud->OnPlayerEnterInCar(car->VehicleGUID);
        UIManager::EnterCarTimelineEnabled(car->VehicleGUID);
        city.player->EnterCarAnimationEnded();
    }
    void Tilt(VehiclePlayer* v, float upDotWorldUp) {
        // A roll about z by an angle leaves the up vector with a world-up part equal to its
        // cosine, so the arc cosine gives the roll, and 57.29578 turns radians into degrees. For
        // 0.11 that is about 83.7 degrees, for 0.09 about 84.8, and for -1 a car on its roof at
        // 180.
        const float degrees = std::acos(upDotWorldUp) * 57.29578f;
        v->transform()->set_rotation(Quaternion::Euler(0, 0, degrees));
    }
};

TEST_F(GameManagerTest, TheFirstInstanceStaysAndIsClearedWhenDestroyed) {
    auto* second = Make("SecondManager")->AddComponent<GameManager>();
    engine_.StepFrame();
    // The second manager has had its frame, yet the first one keeps the place.
    EXPECT_EQ(GameManager::instance.get(), city.gm);
    engine::Destroy(city.gm->gameObject());
    engine_.StepFrame();
    // The place is left empty and does not pass to the second manager, though that one is still
    // alive.
    EXPECT_FALSE(GameManager::instance);
    // The second manager is destroyed with no instance set, so its teardown also has to cope with
    // that state.
    engine::Destroy(second->gameObject());
    engine_.StepFrame();
}

TEST_F(GameManagerTest, WalkEnterDriveAndLeaveACar) {
    VehiclePlayer* car = city.car;
    // The position is noted before the entry, to be compared with the place where the double
    // appears.
    const Vector3 stood = city.officer->transform()->position();
    city.hud->OnPlayerEnterInCar(car->VehicleGUID);
    // The walk: the double starts where the officer stood; the mode waits for the timeline.
    EXPECT_FALSE(city.officer->activeSelf());
    EXPECT_TRUE(car->WalkToCarNPC->activeSelf());
    EXPECT_EQ(car->WalkToCarNPC->transform()->position(), stood);
    EXPECT_EQ(city.onFootCamera->GetComponent<platform::ThirdPersonCamera>()->GetFollowTarget(),
              car->WalkToCarNPC->transform());
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);
    // The inside flag and the current vehicle are already set during the walk, while the mode is
    // still PoliceMan. Code that asks whether the player is driving must therefore look at the
    // mode and not at this flag.
    EXPECT_TRUE(city.gm->IsInsideVehicle);
    EXPECT_EQ(city.gm->CurrentVehiclePlayer.get(), car);
    EXPECT_FALSE(car->ParkingVfx->activeSelf());
    EXPECT_TRUE(Sent("GamePlayScene:Car:PoliceCar:Enter"));

    // Raising the event stands for the walker's arrival. It only starts the timeline; the mode
    // changes when the officer reports the end of the animation.
    UIManager::EnterCarTimelineEnabled(car->VehicleGUID);
    EXPECT_TRUE(car->EnterTimeline->activeSelf());
    city.player->EnterCarAnimationEnded();

    EXPECT_EQ(city.gm->playerController, PlayerControls::CarControls);
    EXPECT_FALSE(car->EnterTimeline->activeSelf());
    // The car's selection object goes off while it is driven and comes back once the officer is on
    // foot.
    EXPECT_FALSE(car->VehicleSelect->gameObject()->activeSelf());
    EXPECT_TRUE(city.carCamera->activeSelf());
    EXPECT_FALSE(city.onFootCamera->activeSelf());
    EXPECT_FALSE(city.bikeCamera->activeSelf());
    EXPECT_FALSE(city.heliCamera->activeSelf());
    EXPECT_TRUE(GameObject::Find("AITraffic")->activeSelf());
    EXPECT_TRUE(GameObject::Find("AIPeople")->activeSelf());
    platform::CarController* controller = Car();
    // The active player vehicle is shared by the whole package, so it has to be set on entry and
    // cleared on leaving, or the package would go on treating a parked car as the player's.
    EXPECT_EQ(platform::CarController::activePlayerVehicle(), controller);
    EXPECT_TRUE(controller->enabled() && controller->canControl && controller->engineRunning());
    EXPECT_FLOAT_EQ(controller->brakeInput, 0.0f);
    EXPECT_FALSE(CarBody()->isKinematic);
    EXPECT_TRUE(car->enabled());
    auto* carCamera = city.carCamera->GetComponent<platform::CarCamera>();
    EXPECT_EQ(carCamera->playerCar.get(), controller);
    EXPECT_EQ(carCamera->view(), platform::CarCameraView::Chase);
    // From here on, each system that follows the player must have moved over to the car or its
    // camera: the minimap, the HUD navigation, the traffic centre, the people spawner and the
    // dashboard. One left behind would still follow the officer, who is hidden.
    EXPECT_EQ(city.gm->m_Minimap->target.get(), car->gameObject());
    EXPECT_TRUE(city.gm->m_Minimap->isShown());
    EXPECT_EQ(city.gm->m_HudNavigation->playerCamera.get(), carCamera->GetCamera());
    EXPECT_EQ(city.gm->m_HudNavigation->playerTransform.get(), car->transform());
    EXPECT_EQ(city.gm->m_TrafficController->centerPoint.get(), city.carCamera->transform());
    // The spawner is parented to the car camera, so it travels with the view without an update of
    // its own.
    EXPECT_EQ(city.gm->m_aIPeopleSpawner->transform()->parent(), city.carCamera->transform());
    EXPECT_EQ(city.gm->m_CarDashboardDisplay->car.get(), controller);

    // Leaving has two stages. This call freezes the car, clears the current vehicle, starts the
    // exit timeline and puts the officer at the door; the cameras and the mode wait for the end of
    // the animation.
    city.hud->OnPlayerLeaveCar();
    EXPECT_TRUE(car->ExitTimeline->activeSelf());
    EXPECT_TRUE(Sent("GamePlayScene:Car:PoliceCar:Exit"));
    ExpectFrozen(controller);
    EXPECT_FALSE(city.gm->CurrentVehiclePlayer);
    const engine::Transform* door = car->m_OutDoorPosition.get();
    EXPECT_EQ(city.officer->transform()->position(), door->position());
    // The facing is compared with a small tolerance because it passes through quaternion
    // arithmetic, while the copied position can be compared exactly.
    EXPECT_LT(Vector3::Distance(city.officer->transform()->forward(), door->forward()), 1e-4f);

    city.player->ExitCarAnimationEnded();
    ExpectOnFoot();
    EXPECT_FALSE(car->ExitTimeline->activeSelf());
    EXPECT_EQ(platform::CarController::activePlayerVehicle(), nullptr);
    EXPECT_TRUE(car->VehicleSelect->gameObject()->activeSelf());
    // On foot both the officer's and the last vehicle's HUD-navigation controllers are on.
    EXPECT_TRUE(city.gm->m_PoliceManHudNavController->enabled());
    EXPECT_TRUE(car->m_HudNavController->enabled());
    EXPECT_EQ(city.gm->m_Minimap->target.get(), city.officer);
}

TEST_F(GameManagerTest, ACarIsLeftWithTheExitTimelineOnlyWhileItsUpVectorIsAboveATenth) {
    // The values 0.11 and 0.09 lie just on either side of the 0.1 threshold, and -1 is a car lying
    // on its roof.
    for (auto [dot, timeline] : {std::pair{0.11f, true}, std::pair{0.09f, false}, std::pair{-1.0f, false}}) {
        DriveCar(city.car);
        Tilt(city.car, dot);
        city.hud->OnPlayerLeaveCar();
        EXPECT_EQ(city.car->ExitTimeline->activeSelf(), timeline) << dot;
        // Either way the car is frozen before the officer is out.
        ExpectFrozen(Car());
        // With the timeline the mode stays CarControls until the animation has ended. Without it
        // the officer is out by the time the leave call returns, so no end of an animation is
        // reported.
        if (timeline) {
            EXPECT_EQ(city.gm->playerController, PlayerControls::CarControls) << dot;
            city.player->ExitCarAnimationEnded();
        }
        ExpectOnFoot();
        // The car is set upright again, so the next pass enters it from the same state.
        city.car->transform()->set_rotation(Quaternion::identity());
    }
}

TEST_F(GameManagerTest, ACarEnteredFromThePhoneSkipsTheWalkAndItsEnterEvent) {
    // The flag has to be set before the entry, which reads it to choose between the walk and
    // taking the wheel at once.
    city.gm->IsFromMobile = true;
    city.hud->OnPlayerEnterInCar(city.car->VehicleGUID);
    EXPECT_EQ(city.gm->playerController, PlayerControls::CarControls);
    EXPECT_FALSE(city.car->WalkToCarNPC->activeSelf());
    EXPECT_FALSE(Sent("GamePlayScene:Car:PoliceCar:Enter"));
    city.hud->OnPlayerLeaveCar();
    EXPECT_TRUE(Sent("GamePlayScene:Car:PoliceCar:Exit"));
}

TEST_F(GameManagerTest, BoardAndLeaveTheBike) {
    VehiclePlayer* bike = city.bike;
    // A bike has no walk and no enter timeline to wait for: the mode, the camera and the controls
    // have all changed when this call returns.
    city.hud->OnPlayerSitOnBike(bike->VehicleGUID);
    EXPECT_EQ(city.gm->playerController, PlayerControls::BikeControls);
    EXPECT_TRUE(city.gm->IsInsideVehicle);
    EXPECT_TRUE(bike->enabled());
    EXPECT_TRUE(bike->GetComponent<game::BikeControl>()->enabled());
    EXPECT_TRUE(city.bikeCamera->activeSelf());
    EXPECT_FALSE(city.onFootCamera->activeSelf() || city.carCamera->activeSelf() ||
                 city.heliCamera->activeSelf());
    EXPECT_FALSE(city.officer->activeSelf());
    auto* cam = city.bikeCamera->GetComponent<game::BikeCamera>();
    EXPECT_EQ(cam->target.get(), bike->transform());
    // Boarding points the camera at the bike's camera target; the camera's activation then takes the rider
    // point from the bike's own settings.
    EXPECT_EQ(cam->BikerMan.get(), bike->GetComponent<game::BikeControl>()->bikeSetting.bikerMan.get());
    EXPECT_FALSE(bike->VehicleSelect->gameObject()->activeSelf());
    EXPECT_EQ(city.gm->m_HudNavigation->playerCamera.get(), city.bikeCamera->GetComponent<engine::Camera>());
    EXPECT_TRUE(Sent("GamePlayScene:Bike:1:Enter"));

    // Leaving takes one step too, so the on-foot state can be checked without reporting the end of
    // an animation.
    city.hud->OnPlayerLeaveBike();
    ExpectOnFoot();
    EXPECT_FALSE(bike->GetComponent<game::BikeControl>()->enabled());
    EXPECT_FALSE(bike->enabled());
    EXPECT_EQ(city.officer->transform()->position(), bike->m_OutDoorPosition->position());
    EXPECT_TRUE(Sent("GamePlayScene:Bike:1:Exit"));
}

TEST_F(GameManagerTest, BoardAndLeaveTheHelicopter) {
    VehiclePlayer* heli = city.heli;
    auto* controller = heli->GetComponent<game::HelicopterController>();
    // The two views are set to the opposite of what leaving should produce, so the checks at the
    // end cannot pass by accident.
    controller->InsideCameraView->SetActive(true);
    controller->MainCameraView->SetActive(false);
    city.hud->OnPlayerEnterInHelicopter(heli->VehicleGUID);
    EXPECT_EQ(city.gm->playerController, PlayerControls::Helicopter);
    EXPECT_TRUE(controller->enabled());
    EXPECT_TRUE(heli->enabled());
    // Unlike a car, the helicopter plays its enter timeline with the mode already switched, so the
    // pilot has control while it runs.
    EXPECT_TRUE(heli->EnterTimeline->activeSelf());
    EXPECT_TRUE(city.heliCamera->activeSelf());
    EXPECT_EQ(city.heliCamera->GetComponent<game::FollowTargetCamera>()->Target.get(), controller);
    EXPECT_FALSE(city.onFootCamera->activeSelf() || city.carCamera->activeSelf() ||
                 city.bikeCamera->activeSelf());
    // The lens sits on a child of the camera object, and the HUD navigation must be given that
    // child's camera component.
    EXPECT_EQ(city.gm->m_HudNavigation->playerCamera.get(),
              GameObject::Find("HelicopterCamera/Lens")->GetComponent<engine::Camera>());
    EXPECT_TRUE(Sent("GamePlayScene:Helicopter:1:Enter"));

    city.hud->OnPlayerLeaveHelicopter();
    ExpectOnFoot();
    EXPECT_FALSE(controller->enabled());
    EXPECT_FALSE(controller->InsideCameraView->activeSelf());
    EXPECT_TRUE(controller->MainCameraView->activeSelf());
    EXPECT_TRUE(Sent("GamePlayScene:Helicopter:1:Exit"));
}

TEST_F(GameManagerTest, HelicopterSwapFromACarPutsTheCarBackAndWakesItTwoSecondsLater) {
    DriveCar(city.car);
    const Vector3 initial = city.car->InitialPosition;
    // The car is moved and turned away from its start, so that being put back is a visible change
    // in both position and rotation.
    city.car->transform()->set_position(initial + Vector3(40, 0, 15));
    city.car->transform()->set_rotation(Quaternion::Euler(0, 33, 0));
    const Vector3 heliAt = city.heli->transform()->position();

    city.hud->OnPlayerChangeWithHelicopter(city.heli->VehicleGUID);
    EXPECT_EQ(city.car->transform()->position(), initial);
    // The body is kinematic and without gravity after the move, so physics cannot shift the car
    // until it is woken.
    EXPECT_TRUE(CarBody()->isKinematic);
    EXPECT_FALSE(CarBody()->useGravity);
    EXPECT_FALSE(city.car->enabled());
    EXPECT_EQ(city.heli->transform()->position(), heliAt) << "inside a vehicle the helicopter stays";
    EXPECT_TRUE(city.heli->enabled());
    EXPECT_EQ(CountLogs(engine::LogType::Log, "[Vehicle Reset] Initial Car Position: "), 1u);
    // The message is matched with its numbers, so it also fixes the start position at (20, 0, 0)
    // and not at the place the car was driven to, (60, 0, 15).
    EXPECT_EQ(CountLogs(engine::LogType::Log, "[Vehicle Reset] Target Spawn Position: (20.00, 0.00, 0.00)"),
              1u);
    EXPECT_EQ(CountLogs(engine::LogType::Log,
                        "[Vehicle Reset] Final Car Position After Setting: (20.00, 0.00, "
                        "0.00), Rotation: (0.00, 0.00, 0.00), name: PoliceCar"),
              1u);

    // The HUD enters the helicopter next: no camera of the car is left on.
    city.hud->OnPlayerEnterInHelicopter(city.heli->VehicleGUID);
    EXPECT_TRUE(city.heliCamera->activeSelf());
    EXPECT_FALSE(city.carCamera->activeSelf());

    // No frame has run since the swap, so these two runs look at 1.9 and 2.1 seconds, on either
    // side of the delay. The wake-up must also survive the entry into the helicopter made in
    // between.
    engine_.RunSeconds(1.9f);
    EXPECT_TRUE(CarBody()->isKinematic);
    engine_.RunSeconds(0.2f);
    EXPECT_FALSE(CarBody()->isKinematic);
    EXPECT_TRUE(CarBody()->useGravity);
}

TEST_F(GameManagerTest, HelicopterSwapWithoutACurrentVehicleLogsAndChangesNothing) {
    const Vector3 heliAt = city.heli->transform()->position();
    // The officer is on foot and no vehicle is current, so there is nothing to put back, and the
    // call has to stop before it touches the helicopter.
    city.hud->OnPlayerChangeWithHelicopter(city.heli->VehicleGUID);
    EXPECT_EQ(CountLogs(engine::LogType::Error, "HUD-navigation controller is not set"), 1u);
    EXPECT_EQ(city.heli->transform()->position(), heliAt);
    // No delayed call may be pending either, since the wake-up would otherwise run two seconds
    // later for a car that was not moved.
    EXPECT_FALSE(engine_.activeScene()->FindPath("GameManager")->GetComponent<GameManager>()->IsInvoking());
}

TEST_F(GameManagerTest, CarSwapPutsTheOldVehicleBackAndLeavesTheNewCarWhereItStands) {
    city.hud->OnPlayerSitOnBike(city.bike->VehicleGUID);
    // The bike is taken away from its start, so that its return can be told from never having
    // moved.
    city.bike->transform()->set_position({-60, 0, 40});
    const Vector3 carAt = city.car2->transform()->position();
    city.hud->OnPlayerChangeWithCar(city.car2->VehicleGUID);
    // A swap that succeeds also writes this line at error level, so an error in the log is no sign
    // here that the swap was refused.
    EXPECT_EQ(CountLogs(engine::LogType::Error, city.car2->VehicleGUID + "car GUID"), 1u);
    EXPECT_EQ(city.bike->transform()->position(), city.bike->InitialPosition);
    EXPECT_TRUE(city.bike->VehicleSelect->gameObject()->activeSelf());
    EXPECT_FALSE(city.bike->enabled());
    EXPECT_EQ(city.car2->transform()->position(), carAt);

    // A GUID that names no car stops the swap before anything is put away.
    city.hud->OnPlayerSitOnBike(city.bike->VehicleGUID);
    city.bike->transform()->set_position({-60, 0, 40});
    city.hud->OnPlayerChangeWithCar("no-such-car");
    EXPECT_EQ(CountLogs(engine::LogType::Error, "No registered car with GUID no-such-car"), 1u);
    // The bike is still where it was ridden to, which shows that the GUID is looked up before the
    // old vehicle is put away. The other order would leave the player without any vehicle.
    EXPECT_EQ(city.bike->transform()->position(), Vector3(-60, 0, 40));
}

TEST_F(GameManagerTest, BikeSwapBringsTheBikeToTheOfficerOnlyWhenHeIsOnFoot) {
    // No current vehicle: nothing here; the bike is boarded where it stands.
    const Vector3 bikeAt = city.bike->transform()->position();
    // The swap itself moves nothing in this case, although the officer is on foot: being outside a
    // vehicle is not enough, a current vehicle must be set as well.
    city.hud->OnPlayerChangeWithBike(city.bike->VehicleGUID);
    EXPECT_EQ(city.bike->transform()->position(), bikeAt);

    // A current vehicle while on foot (the HUD's phone sets it from the officer's last ride).
    city.gm->CurrentVehiclePlayer.reset(city.car2);
    // A current vehicle with the inside flag off is the one combination in which the bike is
    // brought over, so the test sets both by hand.
    city.gm->IsInsideVehicle = false;
    city.hud->OnPlayerChangeWithBike(city.bike->VehicleGUID);
    // The bike is placed one unit above the officer's position and not level with it.
    EXPECT_EQ(city.bike->transform()->position(), city.officer->transform()->position() + Vector3::up());
}

TEST_F(GameManagerTest, MissionDecisionsOnFootShowTheOfficerAndFreezesChangeNothing) {
    // The unary plus turns each lambda without captures into a plain function pointer. That gives
    // the three entries one type, without which the loop could not deduce its list.
    for (auto raise : {+[](City& c) {
                           UIManager::OnPlayerSelectMission();
                           (void)c;
                       },
                       +[](City& c) {
                           UIManager::OnPlayerRejectMission();
                           (void)c;
                       },
                       +[](City& c) { c.hud->OnPlayerRestartMission(); }}) {
        // Each pass first spoils the state, with the car camera on and the officer and his camera
        // off, so every decision has to restore it by itself and cannot profit from the pass
        // before.
        city.carCamera->SetActive(true);
        city.officer->SetActive(false);
        city.onFootCamera->SetActive(false);
        raise(city);
        EXPECT_TRUE(city.officer->activeSelf());
        EXPECT_TRUE(city.onFootCamera->activeSelf());
        EXPECT_FALSE(city.carCamera->activeSelf());
    }
    // Failure and completion freeze a vehicle when there is one. On foot, both must run through
    // without hiding the officer.
    game::MissionManager::OnMissionFailed();
    game::MissionManager::OnMissionCompleted();
    EXPECT_TRUE(city.officer->activeSelf());
}

TEST_F(GameManagerTest, AMissionPromptFreezesTheCarAndAcceptingReleasesIt) {
    DriveCar(city.car);
    // The prompt is raised without a mission, so the freeze must not depend on reading one.
    game::VehiclePlayer::OnMissionPrompt(nullptr);
    ExpectFrozen(Car());
    UIManager::OnPlayerSelectMission();
    EXPECT_TRUE(Car()->enabled() && Car()->canControl && Car()->engineRunning());

    // A target reached with a cut-scene also turns the car camera off; completion turns it on again.
    auto* mission = Make("Mission")->AddComponent<game::MissionData>();
    mission->m_IsHaveCutscene = true;
    // The car camera goes off only because the mission has its cut-scene flag set, which is why
    // the flag is set before the target is reported.
    game::MissionManager::OnTriggerTarget(mission);
    EXPECT_FALSE(city.carCamera->activeSelf());
    game::MissionManager::OnMissionCompleted();
    EXPECT_TRUE(city.carCamera->activeSelf());
    // Completion brings back the picture but not the controls: the camera is on while the car
    // remains frozen.
    ExpectFrozen(Car());
}

TEST_F(GameManagerTest, APoliceManMissionPutsTheOfficerOnFootAndReleasesThePlayersCar) {
    DriveCar(city.car);
    // No leave call is made here. The mission alone has to do the whole exit at once, even from an
    // upright car that would otherwise play its exit timeline.
    game::VehiclePlayer::OnTriggerPoliceManMission(nullptr);
    ExpectOnFoot();
    EXPECT_EQ(platform::CarController::activePlayerVehicle(), nullptr);
    ExpectFrozen(Car());
}

TEST_F(GameManagerTest, WithNoVehicleAtAllTheOfficerIsPlacedAtTheOrigin) {
    // The officer starts away from the origin and turned by 45 degrees, so both checks can fail if
    // the call leaves him alone.
    city.officer->transform()->SetPositionAndRotation({3, 0, 4}, Quaternion::Euler(0, 45, 0));
    // Nothing has been ridden in this scene, so no vehicle can supply a door position, and the
    // origin with no rotation is what remains.
    city.gm->SetOutOfVehiclePosition();
    EXPECT_EQ(city.officer->transform()->position(), Vector3::zero());
    EXPECT_EQ(city.officer->transform()->rotation(), Quaternion::identity());
}

TEST_F(GameManagerTest, UnsubscribedTheHudNoLongerMovesTheController) {
    city.gm->unsubscribeForcefully();
    // The HUD's events are still raised and may reach other listeners; what matters is that the
    // controller no longer changes its mode.
    city.hud->OnPlayerSitOnBike(city.bike->VehicleGUID);
    city.hud->OnPlayerEnterInHelicopter(city.heli->VehicleGUID);
    game::VehiclePlayer::OnMissionPrompt(nullptr);
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);
    // The enter notification of the officer is not among the removed handlers.
    city.gm->vehicleGUID = city.car->VehicleGUID;
    // This event comes from the officer and not from the HUD, so its handler survives the removal.
    // The car's GUID had to be set by hand, because the HUD call that normally supplies it is now
    // cut off.
    city.player->EnterCarAnimationEnded();
    EXPECT_EQ(city.gm->playerController, PlayerControls::CarControls);
}

// Handlers that do nothing, one for each delegate signature. Their being registered is all that
// counts, as the test looks at what is left in the fields and does not raise them.
struct Listener {
    void Guid(std::string) {}
    void Plain() {}
    void Volume(float) {}
};

TEST_F(GameManagerTest, DestroyingItEmptiesTheHudsFieldsButTheTwoVolumeDelegates) {
    Listener l;
    UIManager* hud = city.hud;
    // Each field gets a handler that is foreign to the controller. If the controller removed just
    // its own, these would remain, so the test requires the fields to be emptied altogether.
    for (auto* f : {&hud->OnPlayerEnterInCar, &hud->OnPlayerEnterInHelicopter, &hud->OnPlayerSitOnBike,
                    &hud->OnPlayerChangeWithHelicopter, &hud->OnPlayerChangeWithCar,
                    &hud->OnPlayerChangeWithBike, &UIManager::EnterCarTimelineEnabled})
        f->Add(&l, &Listener::Guid);
    for (auto* f : {&hud->OnPlayerRestartMission, &hud->OnPlayerLeaveCar, &hud->OnPlayerLeaveBike,
                    &hud->OnPlayerLeaveHelicopter, &UIManager::OnPlayerSelectMission,
                    &UIManager::OnPlayerRejectMission})
        f->Add(&l, &Listener::Plain);
    UIManager::OnMusicChange.Add(&l, &Listener::Volume);
    UIManager::OnSoundChange.Add(&l, &Listener::Volume);

    engine::Destroy(city.gm->gameObject());
    // The frame lets the destruction take effect before the fields are inspected.
    engine_.StepFrame();
    // The fields still in use are added up over both loops, one for each delegate type, and
    // compared with 0 in one place.
    int kept = 0;
    for (auto* f : {&hud->OnPlayerEnterInCar, &hud->OnPlayerEnterInHelicopter, &hud->OnPlayerSitOnBike,
                    &hud->OnPlayerChangeWithHelicopter, &hud->OnPlayerChangeWithCar,
                    &hud->OnPlayerChangeWithBike, &UIManager::EnterCarTimelineEnabled})
        kept += !f->empty();
    for (auto* f : {&hud->OnPlayerRestartMission, &hud->OnPlayerLeaveCar, &hud->OnPlayerLeaveBike,
                    &hud->OnPlayerLeaveHelicopter, &UIManager::OnPlayerSelectMission,
                    &UIManager::OnPlayerRejectMission})
        kept += !f->empty();
    EXPECT_EQ(kept, 0) << "fields still holding handlers";
    EXPECT_EQ(UIManager::OnMusicChange.count(), 1u);
    EXPECT_EQ(UIManager::OnSoundChange.count(), 1u);
    // The addresses are compared, not the contents: each pair of names has to refer to one object,
    // so that a handler added through either name is seen through the other.
    EXPECT_EQ(&UIManager::OnMusicChange, &game::HudVolumeDelegates::OnMusicChange);
    EXPECT_EQ(&UIManager::OnSoundChange, &game::HudVolumeDelegates::OnSoundChange);
    // These delegates are static and outlive the test, while the listener is a local variable.
    // Left registered, it would be called through a dangling pointer at the next volume change.
    UIManager::OnMusicChange.Remove(&l, &Listener::Volume);
    UIManager::OnSoundChange.Remove(&l, &Listener::Volume);
}

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

// The restart and the HUD's way back to vehicle selection take the controller's handlers off at once;
// the reloaded city gets a live controller of its own.
TEST_F(GameManagerTest, RestartingTheSceneUnsubscribesAtOnceAndTheReloadHasALiveController) {
    auto* hook = Make("Restart")->AddComponent<game::SceneRestartHook>();
    hook->Restart();
    // No frame has run since the restart, so the old controller still exists. That its mode does
    // not change shows that the handlers went at once and not with the scene.
    city.hud->OnPlayerSitOnBike(city.bike->VehicleGUID);
    EXPECT_EQ(city.gm->playerController, PlayerControls::PoliceMan);
    // The frames let the reload take place. From then on the city fixture describes the old scene,
    // so the new controller is fetched through the static instance.
    engine_.StepFrame();
    engine_.StepFrame();
    GameManager* reloaded = GameManager::instance.get();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded->uIManager.get(), nullptr);
    // One handler is the new controller's. None would mean that it never subscribed, and two that
    // something subscribed twice.
    EXPECT_EQ(reloaded->uIManager->OnPlayerSitOnBike.count(), 1u);
    // Parked vehicles subscribe once first ridden: only the new controller listens.
    EXPECT_EQ(UIManager::OnPlayerSelectMission.count(), 1u);
}

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

// The kit's ad manager, alive before the city as it is after the splash scene.
class GameManagerBannerTest : public GameManagerTest {
protected:
    void BeforeLoad() override { engine::PlayerPrefs::SetInt("UseLogs", 1); }
    // The ad manager must exist before the city is built, because the controller shows the banner
    // when it is created and would find no manager otherwise.
    void BuildFirst() override { ads = Make("AdsManager")->AddComponent<game::AdsManager>(); }
    void TearDown() override {
        // The remote settings are static, so the defaults are put back here, or the banner would
        // stay switched off for later tests.
        game::AdsManager::SetRemoteSettings(game::AdsRemoteSettings{});
        GameManagerTest::TearDown();
    }
    game::AdsManager* ads = nullptr;
};

TEST_F(GameManagerBannerTest, TheBannerShownAtCreationIsHiddenOnDestructionEvenAfterTheSwitchTurnedOff) {
    // The banner is on before anything else happens, which proves that the controller's creation
    // showed it.
    EXPECT_TRUE(ads->BannerStatus);
    game::AdsRemoteSettings off;
    off.ShowAdmobBanner = false;
    // The switch is turned off while the banner is showing. Hiding must not depend on it, or a
    // banner already on screen would stay there after the scene has gone.
    game::AdsManager::SetRemoteSettings(off);
    engine::Destroy(city.gm->gameObject());
    engine_.StepFrame();
    EXPECT_FALSE(ads->BannerStatus);
}

TEST_F(GameManagerTest, AnOnFootRouteStartsAtTheOfficersNavigationController) {
    // The lookup is a static function object that the controller fills in, so it is checked for
    // being set before it is called.
    ASSERT_TRUE(game::SetGpsToTarget::FindPoliceManObject);
    EXPECT_EQ(game::SetGpsToTarget::FindPoliceManObject(), city.officer);
    // The officer himself is still there; the lookup goes through his navigation controller, and
    // an empty reference has to give null.
    city.gm->m_PoliceManHudNavController.reset();
    EXPECT_EQ(game::SetGpsToTarget::FindPoliceManObject(), nullptr);
}

// The persistent music player arrives from the menu with the gameplay clip already set and silenced,
// so only a restart from the beginning (not a kept clip) unmutes it.
class GameManagerMusicTest : public GameManagerTest {
protected:
    void BuildFirst() override {
        GameObject* go = Make("MusicManager");
        source = go->AddComponent<engine::AudioSource>();
        music = go->AddComponent<game::MusicManager>();
        music->gameplayMusic = engine::AudioClip{"Gameplay", 120.0f};
        music->menuMusic = engine::AudioClip{"Menu", 120.0f};
        // The clip is set to the gameplay music beforehand, so finding that clip later proves
        // nothing by itself; the mute flag is what shows a restart.
        source->clip = music->gameplayMusic;
        source->mute = true;
    }
    engine::AudioSource* source = nullptr;
    game::MusicManager* music = nullptr;
};

// Loading the city in the fixture is the whole action, so the body holds nothing but checks.
TEST_F(GameManagerMusicTest, TheCityStartsItsGameplayMusicFromTheBeginning) {
    EXPECT_EQ(source->clip, music->gameplayMusic);
    // This is the deciding check: the source was muted before the city was built, and starting the
    // music must clear that.
    EXPECT_FALSE(source->mute);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace gameplay_test
