// The bike camera's gauges, field of view, views and their switch, relays and reset, the trackpad's yaw
// and pitch, and the handlebar.
#include "gameplay/control/BikeCamera.h"

#include <gtest/gtest.h>

#include "engine/models/Camera.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/control/BikeControl.h"
#include "gameplay/control/BikeHandleSteering.h"
#include "gameplay/control/PoliceLights.h"
#include "gameplay/control/TrackpadCamera.h"

namespace gameplay_test {
namespace {

using game::BikeCamera;
using game::BikeControl;

// Checks the bike camera together with its HUD, the trackpad and the handlebar on a small scene
// whose bike does not ride. The fixture wires the camera while its object is inactive and then
// activates it, so that enabling finds the target bike already set. With BikeControl disabled,
// each test writes speed, gear or engine values to the bike and either steps a frame or calls
// ShowBikeUI directly, then reads the lens, the texts or the camera's position. Touches and keys
// go through the static Input, which is reset after each test.
class BikeCameraTest : public SceneTest {
protected:
    void SetUp() override {
        Load([this] {
            GameObject* bikeObj = Make("Bike", {0, 0, 0});
            KinematicBody(bikeObj);
            bike = bikeObj->AddComponent<BikeControl>();
            // Keeps the riding model from changing the speed, gear and engine figures that the
            // tests write.
            bike->set_enabled(false);
            lights = bikeObj->AddComponent<game::PoliceLights>();
            view1 = Make("View1", {1, 2, 3}, "Untagged", bikeObj)->transform();
            view2 = Make("View2", {-1, 2, 3}, "Untagged", bikeObj)->transform();
            rider = Make("Rider", {0, 1, 0}, "Untagged", bikeObj)->transform();
            bike->bikeSetting.cameraSwitchView = {engine::Ref<engine::Transform>(view1),
                                                  engine::Ref<engine::Transform>(view2)};
            bike->bikeSetting.bikerMan.reset(rider);
            GameObject* hud = Make("Hud");
            hud->AddComponent<engine::Canvas>();
            auto* areaObj = Make("Area", {}, "Untagged", hud);
            area = areaObj->AddComponent<engine::RectTransform>();
            // Anchors and pivot at the corner make the area span 0 to 400 on both axes, so a touch
            // at (100, 100) is inside and one at (900, 900) is outside.
            area->anchorMin = {0, 0};
            area->anchorMax = {0, 0};
            area->pivot = {0, 0};
            area->sizeDelta = {400, 400};
            gear = Make("Gear", {}, "Untagged", hud)->AddComponent<engine::Text>();
            speedText = Make("Speed", {}, "Untagged", hud)->AddComponent<engine::Text>();
            needle = Make("Needle", {}, "Untagged", hud)->AddComponent<engine::Image>();
            bar = Make("Bar", {}, "Untagged", hud)->AddComponent<engine::Image>();
            leave = Make("Leave", {}, "Untagged", hud);
            camObj = Make("BikeCamera", {0, 3, -6});
            // Inactive while it is being put together, so the camera is not enabled before its
            // target and HUD references are set.
            camObj->SetActive(false);
            camObj->AddComponent<engine::Camera>();
            cam = camObj->AddComponent<BikeCamera>();
            cam->target.reset(bikeObj->transform());
            cam->m_LeaveBikeBtn.reset(leave);
            cam->BikeUI.GearText.reset(gear);
            cam->BikeUI.speedText.reset(speedText);
            cam->BikeUI.tachometerNeedle.reset(needle);
            cam->BikeUI.barShiftGUI.reset(bar);
            trackpad = Make("Trackpad")->AddComponent<game::TrackpadCamera>();
            trackpad->bikeCameraController.reset(cam);
            trackpad->trackpadArea.reset(area);
        });
        // Enabling happens here, and it is what copies the rider point and the two views from the
        // bike.
        camObj->SetActive(true);
        engine_.StepFrame();
    }
    // Input goes back to rest before the base class ends the log capture.
    void TearDown() override {
        engine::Input::Reset();
        SceneTest::TearDown();
    }
    // Replaces the whole touch list with one finger and runs one frame. The third field is left at
    // its default, so a drag is described only by the change of position between two calls. The
    // touch stays listed until the next SetTouches.
    void Touch(int finger, engine::Vector2 at, engine::TouchPhase phase) {
        engine::Input::SetTouches({engine::Touch{finger, at, {}, phase}});
        engine_.StepFrame();
    }

    BikeControl* bike = nullptr;
    game::PoliceLights* lights = nullptr;
    engine::Transform *view1 = nullptr, *view2 = nullptr, *rider = nullptr;
    engine::RectTransform* area = nullptr;
    engine::Text *gear = nullptr, *speedText = nullptr;
    engine::Image *needle = nullptr, *bar = nullptr;
    GameObject* leave = nullptr;
    GameObject* camObj = nullptr;
    BikeCamera* cam = nullptr;
    game::TrackpadCamera* trackpad = nullptr;
};

TEST_F(BikeCameraTest, EnablingTakesTheBikesRiderPointAndViewsAndStartsInTheChase) {
    EXPECT_EQ(cam->BikerMan.get(), rider);
    EXPECT_EQ(cam->cameraSwitchView.size(), 2u);
    EXPECT_EQ(cam->Switch, 0);
}

TEST_F(BikeCameraTest, FieldOfViewWidensWithSpeed) {
    auto* lens = camObj->GetComponent<engine::Camera>();
    // The field of view is 60 plus a tenth of the speed, up to 90: 150 gives 75, 300 gives 90, and
    // 500, which would give 110, is held at 90.
    for (auto [speed, fov] : {std::pair{0.0f, 60.0f}, {150.0f, 75.0f}, {300.0f, 90.0f}, {500.0f, 90.0f}}) {
        bike->speed = speed;
        engine_.StepFrame();
        EXPECT_FLOAT_EQ(lens->fieldOfView, fov) << speed;
    }
}

TEST_F(BikeCameraTest, TheGearTextAndTheLeaveButtonFollowTheAutomaticBox) {
    struct Case {
        int gear;
        float speed;
        const char* text;
        engine::Color colour;
        // 1 means shown and 0 means hidden.
        int leaveShown;  // -1: left as it was
    };
    const engine::Color white(1, 1, 1, 1), red(1, 0, 0, 1), green(0, 1, 0, 1);
    // First gear at a standstill reads as neutral and offers the leave button, reverse does not
    // touch the button, and a forward gear on the move hides it.
    for (const Case& c : {Case{1, 0, "N", white, 1}, Case{0, 5, "R", red, -1}, Case{2, 20, "2", green, 0}}) {
        // Shown again before each case, so that "hidden" and "left alone" give different results.
        leave->SetActive(true);
        bike->currentGear = c.gear;
        bike->speed = c.speed;
        cam->ShowBikeUI();
        EXPECT_EQ(gear->text, c.text);
        EXPECT_EQ(gear->color, c.colour);
        const bool expectShown = c.leaveShown < 0 ? true : c.leaveShown == 1;  // -1 leaves it shown
        EXPECT_EQ(leave->activeSelf(), expectShown) << c.text;
    }
    bike->bikeSetting.automaticGear = false;
    // In the manual box this flag alone decides the "N"; the gear is still 2 and the speed 20 from
    // the last case.
    bike->NeutralGear = true;
    cam->ShowBikeUI();
    EXPECT_EQ(gear->text, "N");
    // The speed is cut to a whole number, not rounded, so 42.9 shows as 42.
    bike->speed = 42.9f;
    cam->ShowBikeUI();
    EXPECT_EQ(speedText->text, "42");
}

TEST_F(BikeCameraTest, TheTachometerNeedleAndBoostBar) {
    // The angle is rpm / 20 - 90, held at 90: 1800 gives 0 and 3600 gives 90, while 5200 would
    // give 170 and stays at 90.
    for (auto [rpm, angle] : {std::pair{0.0f, -90.0f}, {1800.0f, 0.0f}, {3600.0f, 90.0f}, {5200.0f, 90.0f}}) {
        bike->motorRPM = rpm;
        cam->ShowBikeUI();
        EXPECT_FLOAT_EQ(cam->thisAngle, angle) << rpm;
    }
    // The bar shows the reserve as a share of 100, so 40 fills 0.4 of it.
    bike->powerShift = 40.0f;
    cam->ShowBikeUI();
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.4f);
}

TEST_F(BikeCameraTest, TheCameraKeyCyclesChaseThenEachViewThenChase) {
    // With two views the key steps Switch through 1 and 2 and then wraps to 0, the chase.
    for (int expected : {1, 2, 0}) {
        engine::Input::SetKey("c", true);
        engine_.StepFrame();
        // The key is released for a frame so that the next turn of the loop counts as a new press.
        engine::Input::SetKey("c", false);
        engine_.StepFrame();
        EXPECT_EQ(cam->Switch, expected);
    }
    cam->Switch = 1;
    engine_.StepFrame();
    // A fixed view is taken up within a single frame, with no easing on the way.
    EXPECT_NEAR((camObj->transform()->position() - view1->position()).magnitude(), 0.0f, 1e-4f);
}

TEST_F(BikeCameraTest, RelaysAndPoliceLightsReachTheBike) {
    cam->BikeAccelForward(0.8f);
    cam->BikeAccelBack(-0.5f);
    cam->BikeSteer(0.3f);
    cam->BikeHandBrake(true);
    cam->BikeShift(true);
    EXPECT_FLOAT_EQ(bike->accelFwd, 0.8f);
    EXPECT_FLOAT_EQ(bike->accelBack, -0.5f);
    EXPECT_FLOAT_EQ(bike->steerAmount, 0.3f);
    EXPECT_TRUE(bike->brake && bike->shift);
    // Each call flips the lights, and PLValue follows as 1 for on and 0 for off.
    cam->PoliceLightSwitch();
    EXPECT_TRUE(lights->activeLight);
    EXPECT_EQ(cam->PLValue, 1);
    cam->PoliceLightSwitch();
    EXPECT_FALSE(lights->activeLight);
    EXPECT_EQ(cam->PLValue, 0);
}

TEST_F(BikeCameraTest, ASecondResetWithinTwoSecondsDoesNothing) {
    cam->RestBike();
    EXPECT_FLOAT_EQ(cam->restTime, 2.0f);
    engine_.RunSeconds(1.0f);
    // Had this second call been accepted, restTime would be back at 2; instead it is still near 1,
    // the remainder of the first countdown.
    cam->RestBike();
    EXPECT_NEAR(cam->restTime, 1.0f, 0.03f);
    engine_.RunSeconds(1.1f);
    // The countdown stops at exactly 0 although the run goes about 0.1 s past its end.
    EXPECT_FLOAT_EQ(cam->restTime, 0.0f);
}

TEST_F(BikeCameraTest, ChaseSitsBehindAtItsDistanceAndPitch) {
    // The camera starts at (0, 3, -6), so it gets three seconds to reach its chase position.
    engine_.RunSeconds(3.0f);
    // This is the rider's point, one unit above the bike's origin; the distance of 5 is measured
    // from here, not from the bike.
    const Vector3 pivot(0, 1, 0);
    EXPECT_NEAR((camObj->transform()->position() - pivot).magnitude(), 5.0f, 1e-3f);
    EXPECT_NEAR(camObj->transform()->eulerAngles().x, 20.0f, 0.1f);
    EXPECT_LT(camObj->transform()->position().z, 0.0f);  // behind a bike facing +z
}

TEST_F(BikeCameraTest, TheTrackpadTurnsTheCameraOnlyWhileAFingerDragsInsideItsArea) {
    // The checks below compare against these, since the camera's starting angles are not fixed by
    // the test.
    const float yaw0 = trackpad->currentYaw, pitch0 = trackpad->currentPitch;
    Touch(1, {100, 100}, engine::TouchPhase::Began);
    // The rate is 0.2 degrees a pixel, so 100 pixels turn the camera by 20 degrees.
    Touch(1, {200, 100}, engine::TouchPhase::Moved);  // 100 px right: +20 degrees
    EXPECT_NEAR(trackpad->currentYaw - yaw0, 20.0f, 1e-3f);
    EXPECT_TRUE(cam->manualControl);
    Touch(1, {200, 200}, engine::TouchPhase::Moved);  // 100 px up, inverted: pitch -20, held at -30
    EXPECT_NEAR(trackpad->currentPitch, std::max(-30.0f, pitch0 - 20.0f), 1e-3f);
    // Another 200 pixels up would take off 40 more degrees, so the pitch ends on its lower limit
    // of -30.
    Touch(1, {200, 400}, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(trackpad->currentPitch, -30.0f);
    // Euler angles are compared in the range 0 to 360, so the expected yaw is wrapped the same
    // way.
    EXPECT_NEAR(camObj->transform()->eulerAngles().y, engine::Mathf::Repeat(yaw0 + 20.0f, 360.0f), 0.1f);
    Touch(1, {200, 400}, engine::TouchPhase::Ended);
    EXPECT_FALSE(cam->manualControl);
    // Touch leaves its last finger in the list, so the list is emptied before the idle frames.
    engine::Input::SetTouches({});
    engine_.RunFrames(3);
    EXPECT_FALSE(cam->manualControl);  // back to the chase view
    // A touch that begins outside the area never drives the camera.
    const float yaw1 = trackpad->currentYaw;
    Touch(2, {900, 900}, engine::TouchPhase::Began);
    Touch(2, {1000, 900}, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(trackpad->currentYaw, yaw1);
    EXPECT_FALSE(cam->manualControl);
}

TEST(TrackpadNormalise, KeepsTheSignAndFoldsAbove180) {
    // Whole turns are dropped first and 360 is taken off only if the rest is above 180: 350
    // becomes -10 and 725 becomes 5. A negative angle keeps its sign, so -350 is not folded to 10.
    EXPECT_FLOAT_EQ(game::TrackpadCamera::Normalise(350.0f), -10.0f);
    EXPECT_FLOAT_EQ(game::TrackpadCamera::Normalise(-350.0f), -350.0f);
    EXPECT_FLOAT_EQ(game::TrackpadCamera::Normalise(725.0f), 5.0f);
}

class HandleTest : public SceneTest {};

TEST_F(HandleTest, TheHandlebarTurnsWithTheAxisToItsLockAndReturnsByItsRate) {
    game::BikeHandleSteering* handle = nullptr;
    // Load runs this callback while it boots the scene, so handle is set by the time Load returns.
    Load([&] {
        handle = Make("Handle")->AddComponent<game::BikeHandleSteering>();
        handle->steeringHandle.reset(handle->transform());
    });
    engine::Input::SetAxis("Horizontal", 1.0f);
    engine_.RunSeconds(1.0f);
    // One second of full input reaches the 30 degree lock and stays there.
    EXPECT_FLOAT_EQ(handle->currentSteerAngle, 30.0f);
    // An axis this close to zero counts as released. The handle then loses 0.02 x 5 = a tenth of
    // its angle in one frame, from 30 to 27.
    engine::Input::SetAxis("Horizontal", 0.005f);
    engine_.StepFrame();
    EXPECT_NEAR(handle->currentSteerAngle, 30.0f * (1.0f - 0.02f * 5.0f), 1e-4f);
    // This fixture adds no TearDown of its own to reset Input, so the test clears the axis itself.
    engine::Input::Reset();
}

}  // namespace
}  // namespace gameplay_test
