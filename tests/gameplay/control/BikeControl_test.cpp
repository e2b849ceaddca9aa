// The motorbike's riding model on a flat test ground: gear boxes, engine speed and the efficiency table,
// steering and lean, slip, boost, the airborne rule and the engine switch.
#include "gameplay/control/BikeControl.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Input.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/control/WheelSkidmarks.h"
#include "physics/Physics.h"
#include "physics/WheelCollider.h"

namespace gameplay_test {
namespace {

using game::BikeControl;

class BikeTest : public SceneTest {
protected:
    void SetUp() override {
        Load([this] {
            GameObject* ground = Make("Ground", {0, 0, 0}, "Ground");
            Box(ground, {400, 1, 400}, false)->center = Vector3(0, -0.5f, 0);
            GameObject* bikeObj = Make("Bike", {0, 0.1f, 0});
            body = bikeObj->AddComponent<engine::Rigidbody>();
            body->mass = 250.0f;
            body->drag = 0.05f;
            body->angularDrag = 10.0f;
            GameObject* hull = Make("Hull", {0, 0, 0}, "Untagged", bikeObj);
            Box(hull, {0.5f, 0.7f, 1.6f}, false)->center = Vector3(0, 0.8f, 0);
            mainBody = Make("MainBody", {}, "Untagged", bikeObj);
            GameObject* axleF = Make("AxleFront", {0, 0.4f, 0.75f}, "Untagged", bikeObj);
            GameObject* axleB = Make("AxleBack", {0, 0.4f, -0.75f}, "Untagged", bikeObj);
            GameObject* wheelF = Make("WheelFront", {0, 0.4f, 0.75f}, "Untagged", axleF);
            GameObject* wheelB = Make("WheelBack", {0, 0.4f, -0.75f}, "Untagged", axleB);
            bike = bikeObj->AddComponent<BikeControl>();
            bike->set_enabled(false);
            bike->activeControl = true;
            bike->bikeWheels.wheels.wheelFront.reset(wheelF->transform());
            bike->bikeWheels.wheels.wheelBack.reset(wheelB->transform());
            bike->bikeWheels.wheels.AxleFront.reset(axleF->transform());
            bike->bikeWheels.wheels.AxleBack.reset(axleB->transform());
            bike->bikeSetting.MainBody.reset(mainBody->transform());
            bike->bikeWheels.setting.Weight = 20.0f;  // light wheels, as the city's bike has
        });
        engine_.StepFrame();
    }
    void TearDown() override {
        engine::Input::Reset();
        SceneTest::TearDown();
    }

    engine::Rigidbody* body = nullptr;
    GameObject* mainBody = nullptr;
    BikeControl* bike = nullptr;
};

// Scene time runs on; a case moves it past the gear box's hold before it shifts again.
void Hold(engine::Engine& e, float seconds) { e.RunSeconds(seconds); }

TEST_F(BikeTest, CreationBuildsTwoWheelCollidersWithThePartsSettings) {
    ASSERT_TRUE(bike->wheels[0].collider && bike->wheels[1].collider);
    const engine::WheelCollider& front = *bike->wheels[0].collider;
    EXPECT_EQ(front.gameObject()->name(), "WheelFrontWheelCollider");
    EXPECT_FLOAT_EQ(front.transform()->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(front.suspensionDistance, 0.2f);
    EXPECT_FLOAT_EQ(front.suspensionSpring.spring, 35000.0f);
    EXPECT_FLOAT_EQ(front.suspensionSpring.damper, 4000.0f);
    EXPECT_FLOAT_EQ(front.radius, 0.3f);
    EXPECT_FLOAT_EQ(front.mass, 20.0f);
    EXPECT_FLOAT_EQ(front.forwardFriction.asymptoteValue, 0.5f);
    EXPECT_FLOAT_EQ(front.sidewaysFriction.asymptoteValue, 0.75f);
    EXPECT_FLOAT_EQ(front.sidewaysFriction.extremumSlip, 0.2f);
    EXPECT_FLOAT_EQ(bike->wheels[0].maxSteer, 30.0f);
    EXPECT_TRUE(bike->wheels[1].drive);
    EXPECT_FALSE(bike->NeutralGear);  // automatic box
    EXPECT_FLOAT_EQ(bike->slip, 1.0f);
}

TEST_F(BikeTest, TheManualBoxRunsReverseNeutralFirstWithItsHoldTimes) {
    bike->bikeSetting.automaticGear = false;
    bike->NeutralGear = false;  // R
    Hold(engine_, 1.1f);
    bike->ShiftDown();  // from R nothing
    EXPECT_EQ(bike->currentGear, 0);
    EXPECT_FALSE(bike->NeutralGear);
    EXPECT_FLOAT_EQ(bike->shiftDelay, 0.0f);
    bike->ShiftUp();  // R -> N
    EXPECT_EQ(bike->currentGear, 0);
    EXPECT_TRUE(bike->NeutralGear);
    bike->ShiftUp();  // held off for a second
    EXPECT_TRUE(bike->NeutralGear);
    Hold(engine_, 1.05f);
    bike->ShiftUp();  // N -> 1
    EXPECT_EQ(bike->currentGear, 1);
    EXPECT_FALSE(bike->NeutralGear);
    Hold(engine_, 1.05f);
    bike->ShiftUp();
    EXPECT_EQ(bike->currentGear, 2);
    bike->ShiftDown();  // a change holds a shift down off only until the delay, which the up shift set to 1 s
    EXPECT_EQ(bike->currentGear, 2);
    Hold(engine_, 1.05f);
    bike->ShiftDown();
    EXPECT_EQ(bike->currentGear, 1);
    bike->ShiftDown();  // 0.1 s hold
    EXPECT_EQ(bike->currentGear, 1);
    Hold(engine_, 0.12f);
    bike->ShiftDown();  // 1 -> N
    EXPECT_EQ(bike->currentGear, 0);
    EXPECT_TRUE(bike->NeutralGear);
    Hold(engine_, 0.12f);
    bike->ShiftDown();  // N -> R
    EXPECT_FALSE(bike->NeutralGear);
    for (int i = 0; i < 8; ++i) {
        Hold(engine_, 1.05f);
        bike->ShiftUp();
    }
    EXPECT_EQ(bike->currentGear, 5);  // the top gear
}

TEST_F(BikeTest, TheAutomaticBoxTakesFirstFromStandstillAndShiftsUpAsTheBikeGathersSpeed) {
    bike->set_enabled(true);
    engine::Input::SetAxis("Vertical", 1.0f);
    Hold(engine_, 0.1f);
    EXPECT_EQ(bike->currentGear, 1);
    Hold(engine_, 4.0f);
    EXPECT_GE(bike->currentGear, 3);
    EXPECT_GT(bike->speed, 10.0f);
    EXPECT_GT(body->velocity().z, 3.0f);  // yaw 0 faces +z
    engine::Input::SetAxis("Vertical", 0.0f);
    Hold(engine_, 3.0f);
    EXPECT_EQ(bike->currentGear, 1);
    EXPECT_LT(bike->speed, 1.0f);
}

TEST_F(BikeTest, EngineSpeedAbove5500DropsTo5200AndTheTableIndexStaysInRange) {
    struct Case {
        float rpm;
        int index;
    };
    for (const Case& c : {Case{0, 0}, Case{249, 0}, Case{250, 1}, Case{1800, 7}, Case{5200, 20},
                          Case{9000, 21}, Case{-300, 0}}) {
        bike->motorRPM = c.rpm;
        EXPECT_EQ(bike->EfficiencyIndex(), c.index) << c.rpm;
    }
    bike->set_enabled(true);
    bike->NeutralGear = true;  // the engine-speed sample is 2 x idle x throttle
    bike->bikeSetting.automaticGear = false;
    bike->currentGear = 1;
    bike->motorRPM = 5500.0f;
    engine::Input::SetAxis("Vertical", 1.0f);
    engine_.StepFrame();
    // 0.95 x 5500 + 0.05 x |1400 x 9| = 5855 > 5500
    EXPECT_FLOAT_EQ(bike->motorRPM, 5200.0f);
}

TEST_F(BikeTest, SteeringLockAndLeanFallWithSpeed) {
    bike->set_enabled(true);
    bike->controlMode = game::ControlMode::touch;
    bike->steerAmount = 1.0f;
    struct Case {
        float speed, lock;
    };
    for (const Case& c : {Case{0, 30}, Case{30, 30}, Case{60, 15}}) {
        for (int i = 0; i < 20; ++i) {
            body->set_velocity(Vector3(0, 0, c.speed / 2.7f));
            engine_.StepFrame();
        }
        EXPECT_NEAR(bike->wheels[0].collider->steerAngle, c.lock, 0.3f) << c.speed;
        EXPECT_FLOAT_EQ(bike->wheels[1].collider->steerAngle, 0.0f);
    }
    // The frame step alone, with speed held, brings the lean to its figure.
    // Lean at full steering: 30 x 1.5 x clamp01(speed / 100).
    bike->speed = 100.0f;
    bike->steer2 = -30.0f;
    bike->steer = 1.0f;
    for (int i = 0; i < 300; ++i) {
        bike->speed = 100.0f;
        bike->Update();
    }
    EXPECT_NEAR(bike->MotorRotation, -45.0f, 0.1f);
    for (int i = 0; i < 300; ++i) {
        bike->speed = 50.0f;
        bike->Update();
    }
    EXPECT_NEAR(bike->MotorRotation, -22.5f, 0.1f);
}

TEST_F(BikeTest, TheHandBrakeWithThrottleDrivesTheRearSlipTowardThreeAndSoftensTheRearTyre) {
    bike->set_enabled(true);
    engine::Input::SetAxis("Vertical", 1.0f);
    engine::Input::SetKey("space", true);
    Hold(engine_, 20.0f);
    EXPECT_NEAR(bike->slip, 3.0f, 0.02f);
    EXPECT_NEAR(bike->wheels[1].collider->forwardFriction.stiffness, 1.0f / 3.0f, 0.01f);
    EXPECT_FLOAT_EQ(bike->wheels[0].collider->forwardFriction.stiffness, 1.0f);
}

TEST_F(BikeTest, BoostNeedsSecondGearSpeedAndReserveAndDrainsAndRefillsAtItsRates) {
    bike->set_enabled(true);
    bike->controlMode = game::ControlMode::touch;
    bike->bikeSetting.automaticGear = false;
    bike->NeutralGear = false;
    bike->currentGear = 3;
    bike->accelFwd = 1.0f;
    bike->shift = true;
    // Held at speed 60 (22.2 m/s) along +z, one physics step a frame.
    auto ride = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            body->set_velocity(Vector3(0, 0, 60.0f / 2.7f));
            engine_.StepFrame();
        }
    };
    ride(2);  // the first step finds the reserve available
    EXPECT_TRUE(bike->shifting);
    const float start = bike->powerShift;
    ride(50);  // one second, the boost step running once per wheel: 20 a second
    EXPECT_NEAR(start - bike->powerShift, 20.0f, 0.5f);
    EXPECT_FLOAT_EQ(bike->curTorque, bike->bikeSetting.shiftPower);
    int drained = 0;
    while (bike->shifmotor && drained < 1000) {
        ride(1);
        ++drained;
    }
    EXPECT_NEAR(drained, 198, 2);       // the rest of the reserve at 20 a second
    EXPECT_LE(bike->powerShift, 0.1f);  // emptied, and the second wheel's step may already refill
    ride(1);
    EXPECT_FALSE(bike->shifting);
    int refilled = 1;
    while (!bike->shifmotor && refilled < 1000) {
        ride(1);
        ++refilled;
    }
    EXPECT_NEAR(refilled, 101, 2);  // 10 a second: usable again 2 seconds after it ran out
    EXPECT_GT(bike->powerShift, 20.0f);
    bike->currentGear = 1;  // first gear never boosts
    ride(2);
    EXPECT_FALSE(bike->shifting);
}

TEST_F(BikeTest, BothWheelsInTheAirPullTheBikeDownOnceAStepAndRaiseTheCentreOfMass) {
    bike->set_enabled(true);
    body->set_position(Vector3(0, 5, 0));
    body->set_velocity(Vector3::zero());
    engine_.StepFrame();  // the wheels find no ground in this step
    const float before = body->velocity().y;
    engine_.StepFrame();
    EXPECT_FALSE(bike->grounded);
    EXPECT_NEAR(body->centerOfMass().y, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(body->angularDrag, 1.0f);
    // One step: gravity plus 10000 N on 250 kg, applied once for the two wheels.
    EXPECT_NEAR(body->velocity().y - before, (-9.81f - 40.0f) * 0.02f, 0.05f);
    EXPECT_FALSE(bike->wheels[0].collider->GetComponent<game::WheelSkidmarks>());
}

TEST_F(BikeTest, DuringACrashTheAirborneRuleIsSkippedAndTheWheelCollidersAreOff) {
    bike->set_enabled(true);
    bike->crash = true;
    body->set_position(Vector3(0, 5, 0));
    body->set_velocity(Vector3::zero());
    engine_.StepFrame();
    const float before = body->velocity().y;
    engine_.StepFrame();
    EXPECT_NEAR(body->velocity().y - before, -9.81f * 0.02f, 0.02f);
    EXPECT_FALSE(bike->wheels[0].collider->enabled());
    EXPECT_NEAR(body->centerOfMass().y, 0.0f, 1e-5f);
}

TEST_F(BikeTest, DisablingStopsTheEngineAndClearsEveryRelayedInput) {
    bike->set_enabled(true);
    EXPECT_TRUE(bike->engineStarted);
    bike->accelFwd = 1.0f;
    bike->accelBack = -1.0f;
    bike->steerAmount = 0.5f;
    bike->brake = true;
    bike->shift = true;
    bike->speed = 40.0f;
    bike->set_enabled(false);
    EXPECT_FALSE(bike->engineStarted);
    EXPECT_EQ(bike->accelFwd, 0.0f);
    EXPECT_EQ(bike->accelBack, 0.0f);
    EXPECT_EQ(bike->steerAmount, 0.0f);
    EXPECT_FALSE(bike->brake);
    EXPECT_FALSE(bike->shift);
    EXPECT_EQ(bike->speed, 0.0f);
}

}  // namespace
}  // namespace gameplay_test
