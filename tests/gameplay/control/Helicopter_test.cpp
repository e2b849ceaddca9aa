// The helicopter's flight: throttle steps and caps, rotor targets, lift by height, the flying area's
// clamps, input gathering from keys, buttons and the joystick, and the camera button's views.
#include <gtest/gtest.h>

#include "engine/ui/Input.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/control/ControlPanel.h"
#include "gameplay/control/FollowTargetCamera.h"
#include "gameplay/control/HelicopterCameraButton.h"
#include "gameplay/control/HelicopterController.h"
#include "gameplay/control/HelicopterRotor.h"
#include "packages/Joystick.h"
#include "physics/Physics.h"

namespace gameplay_test {
namespace {

using game::PressedKeyCode;
using K = PressedKeyCode;

// Checks the helicopter by calling its controller, panel and camera button directly or by running
// engine frames, then reading the resulting state. The fixture builds one small scene and wires
// the controller's references by hand, leaving the controller disabled so that a test decides when
// the engine starts. Throttle, rotor and axis tests call into the controller without needing a
// frame, while the leave button, flying area and lift tests place the body at a chosen spot and
// let a frame react to it. The panel test stands apart: it feeds the static input state and
// records the key lists that the panel sends out.
class HelicopterTest : public SceneTest {
protected:
    void SetUp() override {
        Load([this] {
            GameObject* ground = Make("Ground", {0, 0, 0}, "Ground");
            // A box one unit high centred at -0.5 puts the top of the ground at y = 0. The
            // helicopter's box below has its underside at 0.1 + 1.4 - 1.5 = 0, so at its starting
            // height it just touches the ground.
            Box(ground, {400, 1, 400}, false)->center = Vector3(0, -0.5f, 0);
            centre = Make("MapCenter", {0, -10, 0});
            GameObject* heliObj = Make("Heli", {0, 0.1f, 0});
            Box(heliObj, {3, 3, 8}, false)->center = Vector3(0, 1.4f, 0);
            body = heliObj->AddComponent<engine::Rigidbody>();
            body->mass = 1000.0f;
            main = Make("Main", {0, 3, 0}, "Untagged", heliObj)->AddComponent<game::HelicopterRotor>();
            sub = Make("Sub", {0, 2, -4}, "Untagged", heliObj)->AddComponent<game::HelicopterRotor>();
            inside = Make("Inside", {0, 2, 2}, "Untagged", heliObj);
            outside = Make("Outside", {0, 5, -12}, "Untagged", heliObj);
            leave = Make("Leave");
            GameObject* hud = Make("Hud");
            panel = hud->AddComponent<game::ControlPanel>();
            stick = Make("Stick", {}, "Untagged", hud)->AddComponent<platform::Joystick>();
            rig = Make("Rig")->AddComponent<game::FollowTargetCamera>();
            heli = heliObj->AddComponent<game::HelicopterController>();
            // Switched off before the references are filled in, because enabling starts the engine
            // at 10 and switches on the rotors, which have to be wired by then.
            heli->set_enabled(false);
            heli->ControlPanel.reset(panel);
            heli->HelicopterModel.reset(body);
            heli->MainRotorController.reset(main);
            heli->SubRotorController.reset(sub);
            heli->m_HelicopterLeaveBtn.reset(leave);
            heli->FollowTargetCamera.reset(rig);
            heli->mapCenter.reset(centre->transform());
            heli->InsideCameraView.reset(inside);
            heli->MainCameraView.reset(outside);
            heli->groundLayer = engine::Physics::AllLayers;
            rig->Target.reset(heli);
        });
        engine_.StepFrame();
    }
    void TearDown() override {
        // Input state is static and outlives the scene. The panel test ends with both joystick
        // axes still deflected, and without this reset they would reach the next test.
        engine::Input::Reset();
        SceneTest::TearDown();
    }
    // One call of the controller's input handling, as the panel makes it on a physics step.
    void Press(std::vector<K> keys, int times = 1) {
        for (int i = 0; i < times; ++i) heli->OnKeyPressed(keys);
    }

    GameObject* centre = nullptr;
    GameObject* inside = nullptr;
    GameObject* outside = nullptr;
    GameObject* leave = nullptr;
    engine::Rigidbody* body = nullptr;
    game::HelicopterRotor* main = nullptr;
    game::HelicopterRotor* sub = nullptr;
    game::ControlPanel* panel = nullptr;
    platform::Joystick* stick = nullptr;
    game::FollowTargetCamera* rig = nullptr;
    game::HelicopterController* heli = nullptr;
};

// The limit of 50 is applied to the old force and the step of 2 is added afterwards: 48 gives 50,
// 50 gives 52, and 52 is cut to 50 and raised to 52 again. Downwards there is no such overshoot,
// and -50 stays -50.
TEST_F(HelicopterTest, ThrottleClampsBeforeItStepsSoItTopsOutAt52AndBottomsOutAtMinus50) {
    heli->set_EngineForce(48.0f);
    for (float expected : {50.0f, 52.0f, 52.0f, 52.0f}) {
        Press({K::SpeedUpPressed});
        EXPECT_FLOAT_EQ(heli->EngineForce(), expected);
    }
    EXPECT_FALSE(heli->shouldMoveDown);
    heli->set_EngineForce(-48.0f);
    for (float expected : {-50.0f, -50.0f}) {
        Press({K::SpeedDownPressed});
        EXPECT_FLOAT_EQ(heli->EngineForce(), expected);
    }
    EXPECT_TRUE(heli->shouldMoveDown);
    // The flag outlasts the key press that set it; here the release of the same key is what clears
    // it.
    heli->OnKeyReleased({K::SpeedDownPressed});
    EXPECT_FALSE(heli->shouldMoveDown);
}

TEST_F(HelicopterTest, RotorTargetsFollowTheEngineForce) {
    struct Case {
        float force, mainTarget, subTarget;
    };
    // Above idle the main rotor gets 80 times the force, capped at 3000, and the sub rotor 40
    // times: 37.5 just reaches the cap, and 52 would give 4160 but is held at 3000 while the sub
    // rotor still gets 2080. At 10 and at -20 both rotors get a flat 500 rather than a multiple.
    for (const Case& c : {Case{20, 1600, 800}, Case{37.5f, 3000, 1500}, Case{52, 3000, 2080},
                          Case{10, 500, 500}, Case{-20, 500, 500}}) {
        heli->set_EngineForce(c.force);
        EXPECT_FLOAT_EQ(main->targetSpeed, c.mainTarget) << c.force;
        EXPECT_FLOAT_EQ(sub->targetSpeed, c.subTarget) << c.force;
    }
}

TEST_F(HelicopterTest, EnablingStartsTheEngineAtTenAndTheRotorsSpinUpAtTheirAcceleration) {
    heli->set_enabled(true);
    EXPECT_FLOAT_EQ(heli->EngineForce(), 10.0f);
    EXPECT_TRUE(main->enabled());
    heli->set_EngineForce(20.0f);
    engine_.RunSeconds(0.5f);  // 1000 degrees per second per second
    // Half a second at 1000 per second gives 500; the tolerance of 20 is what one step of 0.02
    // seconds adds. Reaching 1600 takes 1.6 seconds, so the further two seconds are ample.
    EXPECT_NEAR(main->RotorSpeed(), 500.0f, 20.0f);
    engine_.RunSeconds(2.0f);
    EXPECT_FLOAT_EQ(main->RotorSpeed(), 1600.0f);
    heli->set_enabled(false);
    EXPECT_FLOAT_EQ(heli->EngineForce(), 0.0f);
    EXPECT_FALSE(main->enabled());
    EXPECT_FLOAT_EQ(main->targetSpeed, 0.0f);
    EXPECT_FLOAT_EQ(main->RotorSpeed(), 1600.0f);  // a disabled rotor keeps its speed
}

TEST_F(HelicopterTest, OnTheGroundDirectionsAreIgnoredAndTheAxesOnlyDecay) {
    heli->IsOnGround = true;
    Press({K::ForwardPressed}, 10);
    EXPECT_FLOAT_EQ(heli->hMove.y, 0.0f);
    heli->IsOnGround = false;
    Press({K::ForwardPressed}, 10);
    // A call with the key held moves the axis by 0.02 net, so ten calls give 0.2. Nine empty calls
    // later bring 0.18 back to zero at the same rate.
    EXPECT_NEAR(heli->hMove.y, 0.2f, 1e-5f);
    Press({K::ForwardPressed, K::BackPressed});  // the later input wins
    EXPECT_NEAR(heli->hMove.y, 0.18f, 1e-5f);
    Press({}, 9);
    EXPECT_NEAR(heli->hMove.y, 0.0f, 1e-5f);
}

TEST_F(HelicopterTest, TheLeaveButtonShowsOnTheGroundAtTenOrLess) {
    heli->set_enabled(true);
    struct Case {
        float force, height;
        bool shown;
    };
    // The limit of 10 is inclusive, and a negative force still counts as low. The third case is
    // both high up and above the limit.
    for (const Case& c :
         {Case{10, 0.1f, true}, Case{10.5f, 0.1f, false}, Case{12, 30, false}, Case{-5, 0.1f, true}}) {
        heli->set_EngineForce(c.force);
        body->set_position(Vector3(0, c.height, 0));
        body->set_velocity(Vector3::zero());
        // The body has just been moved by hand, so the new pose is pushed into the physics before
        // the frame decides whether the helicopter stands on the ground.
        engine::Physics::SyncTransforms();
        engine_.StepFrame();
        EXPECT_EQ(leave->activeSelf(), c.shown) << c.force << " at " << c.height;
    }
}

TEST_F(HelicopterTest, TheFlyingAreaPutsTheHelicopterBackOnItsBearingAndInsideTheHeightBand) {
    heli->set_enabled(true);
    heli->set_EngineForce(0.0f);
    body->set_position(Vector3(480, 40, 360));  // 600 from the centre
    engine_.RunFrames(1);
    const Vector3 p = body->position();
    // Pulled from 600 to 500 along the same bearing, (480, 360) becomes about (400, 300). The
    // ratio x / z stays 4 / 3, which would change if the axes were clamped separately.
    EXPECT_NEAR(engine::Vector2(p.x, p.z).magnitude(), 500.0f, 0.5f);
    EXPECT_NEAR(p.x / p.z, 480.0f / 360.0f, 1e-3f);
    body->set_position(Vector3(0, 300, 0));
    engine_.RunFrames(1);
    EXPECT_LE(body->position().y, 190.1f);
}

TEST_F(HelicopterTest, LiftHalvesAtHalfTheEffectiveHeightAndVanishesAboveIt) {
    heli->set_enabled(true);
    // With gravity off, lift is what remains to change the vertical speed, so the speed gained in
    // one step of 0.02 seconds gives the acceleration directly.
    engine::Physics::set_gravity(Vector3::zero());
    heli->set_EngineForce(20.0f);
    heli->IsOnGround = false;
    struct Case {
        float height, accel;
    };
    // Lift fades linearly with height up to 100: at 50 a force of 20 gives 20 * (1 - 50 / 100) =
    // 10. At 150 it stays zero instead of turning into a downward push.
    for (const Case& c : {Case{50, 10}, Case{100, 0}, Case{150, 0}}) {
        body->set_position(Vector3(0, c.height, 0));
        body->set_velocity(Vector3::zero());
        engine_.StepFrame();
        EXPECT_NEAR(body->velocity().y / 0.02f, c.accel, 0.2f) << c.height;
    }
    // Gravity belongs to the physics as a whole, not to this scene, so it is put back by hand. The
    // loop uses EXPECT, which does not leave the test on a failure, so this line is still reached.
    engine::Physics::set_gravity(Vector3(0, -9.81f, 0));
}

TEST_F(HelicopterTest, ThePanelGathersKeysButtonsAndTheJoystickInOrderAndReportsReleases) {
    std::vector<std::vector<K>> pressed, released;
    struct Sink {
        std::vector<std::vector<K>>* out;
        void Take(const std::vector<K>& k) { out->push_back(k); }
    } p{&pressed}, r{&released};
    // The sinks are handed over by address, so p and r must stay alive for as long as frames run.
    panel->KeyPressed.Add(&p, &Sink::Take);
    panel->KeyReleased.Add(&r, &Sink::Take);
    panel->moveJoystick.reset(stick);
    engine::Input::SetKey("w", true);
    panel->OnUISpeedUpDown();
    engine::Input::SetAxis(platform::Joystick::kVerticalAxis, -0.51f);
    engine::Input::SetAxis(platform::Joystick::kHorizontalAxis, 0.5f);
    engine_.RunFrames(2);  // the stick reads its axes in the frame, the panel on the next physics step
    ASSERT_FALSE(pressed.empty());
    // Keys come first, then buttons, then the stick, and opposite directions are both kept; the
    // controller lets the later one win. The sideways 0.5 adds no key here and shows up in
    // MoveInput alone, whereas -0.51 does count as a press.
    EXPECT_EQ(pressed.back(), (std::vector<K>{K::ForwardPressed, K::SpeedUpPressed, K::BackPressed}));
    EXPECT_FLOAT_EQ(panel->MoveInput().x, 0.5f);
    engine::Input::SetKey("w", false);
    panel->OnUISpeedUpUp();
    engine_.StepFrame();
    ASSERT_FALSE(released.empty());
    // The release list names just the inputs let go since the last step. The stick is still pulled
    // back, so its key stays in the pressed list.
    EXPECT_EQ(released.back(), (std::vector<K>{K::ForwardPressed, K::SpeedUpPressed}));
    EXPECT_EQ(pressed.back(), (std::vector<K>{K::BackPressed}));
}

TEST_F(HelicopterTest, TheCameraButtonFlipsTheViewsAndFindsItsRigWhenItHasNone) {
    GameObject* buttonObj = Make("CameraButton");
    auto* button = buttonObj->AddComponent<game::HelicopterCameraButton>();
    engine_.StepFrame();
    EXPECT_FALSE(inside->activeSelf());
    button->changeHelicopterCamera();
    EXPECT_TRUE(inside->activeSelf());
    EXPECT_TRUE(rig->insideCamera);
    button->changeHelicopterCamera();
    EXPECT_FALSE(inside->activeSelf());
    EXPECT_TRUE(outside->activeSelf());
    EXPECT_FALSE(rig->insideCamera);
    // With no target on the rig nothing is touched and nothing breaks.
    rig->Target.reset();
    // The button's own view is cleared as well, so a reference left from the earlier presses
    // cannot carry out the flip.
    button->InsideCameraView.reset();
    button->changeHelicopterCamera();
    EXPECT_TRUE(outside->activeSelf());
}

}  // namespace
}  // namespace gameplay_test
