/*
 * Drives code-built cars through simulated input and judges the controller by its effect on the
 * wheels, the body and the log. The fixture lets one car settle and records that position, so
 * later distances are measured from rest. Tests then hold keys or set inputs, run the engine and
 * read torques, steer angles or speeds. A held key stays down until it is released, and several
 * tests rely on that across their phases. The wheel-finding and settings tests create engines of
 * their own, since they need other scenes or a fresh lifetime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CarTestScene.h"
#include "engine/core/Debug.h"
#include "packages/CarController.h"
#include "packages/CarControllerSettings.h"

namespace platform::worldtest {
namespace {

class CarOnGround : public WorldScene {
protected:
    void SetUp() override {
        Boot([this] { parts = BuildCar("Car", Vector3(0.0f, 0.9f, 0.0f)); });
        engine.RunSeconds(1.0f);  // settle on the springs
        // Taken after settling, so Moved() leaves out the drop onto the springs.
        start = parts.object->transform()->position();
    }
    Vector3 Moved() const { return parts.object->transform()->position() - start; }
    // Room for a long run on the ground: the car starts near its back edge, settled.
    void FromTheGroundsFarEdge() {
        // The ground spans z from -200 to 200, so this leaves about 390 units ahead. The recorded
        // start is not updated, so callers measure from a position they take themselves and not
        // with Moved().
        parts.object->transform()->SetPositionAndRotation(Vector3(0.0f, 0.9f, -190.0f), Quaternion::identity());
        parts.body->set_velocity(Vector3::zero());
        parts.body->set_angularVelocity(Vector3::zero());
        engine.RunSeconds(1.0f);
    }
    float Yaw() const { return parts.object->transform()->eulerAngles().y; }

    CarParts parts;
    Vector3 start;
};

using CarDriving = CarOnGround;

TEST_F(CarDriving, SettlesOnItsWheelsAndStandsStill) {
    for (WheelCollider* w : parts.wheels) EXPECT_TRUE(w->isGrounded());
    engine.RunSeconds(1.0f);
    EXPECT_LT(Moved().magnitude(), 0.05f);
    EXPECT_LT(parts.car->currentSpeed(), 0.5f);
}

TEST_F(CarDriving, ThrottleDrivesItForwardAndSpeedIsReportedInKmh) {
    Hold("w", true);
    engine.RunSeconds(3.0f);
    EXPECT_GT(Moved().z, 5.0f);
    EXPECT_LT(std::fabs(Moved().x), 0.5f);
    // One metre per second is 3.6 km/h, so the 15 km/h bound below is about 4.2 m/s.
    const float kmh = parts.body->velocity().magnitude() * 3.6f;
    EXPECT_GT(kmh, 15.0f);
    EXPECT_FLOAT_EQ(parts.car->currentSpeed(), kmh);
    EXPECT_GT(parts.car->forwardSpeed(), 0.0f);
}

TEST_F(CarDriving, VerticalAxisDrivesLikeTheKeys) {
    Input::SetAxis("Vertical", 1.0f);
    engine.RunSeconds(2.0f);
    EXPECT_GT(Moved().z, 2.0f);
}

TEST_F(CarDriving, SteerTurnsTheCarTowardItsSide) {
    struct Case {
        const char* key;
        // Plus one for a right turn, minus one for a left. Multiplying a result by it lets one
        // lower bound serve both: x = -2 after a left turn becomes 2.
        float side;
    };
    for (Case c : {Case{"d", 1.0f}, Case{"a", -1.0f}}) {
        SCOPED_TRACE(c.key);
        // The previous case leaves the car moving and turned. Motion and pose are both reset,
        // since Moved() and the yaw check assume a run from the settled start.
        parts.body->set_velocity(Vector3::zero());
        parts.body->set_angularVelocity(Vector3::zero());
        parts.object->transform()->SetPositionAndRotation(start, Quaternion::identity());
        engine.RunSeconds(0.5f);
        Hold("w", true);
        Hold(c.key, true);
        engine.RunSeconds(3.0f);
        Hold("w", false);
        Hold(c.key, false);
        EXPECT_GT(Moved().x * c.side, 1.0f);
        // The signed difference handles the wrap of the yaw: a left turn read as 330 degrees
        // becomes -30, and times a side of -1 it gives 30, which passes the bound of 15.
        const float turned = Mathf::DeltaAngle(0.0f, Yaw());
        EXPECT_GT(turned * c.side, 15.0f);
        EXPECT_GT(parts.wheels[0]->steerAngle * c.side, 0.0f);
        EXPECT_EQ(parts.wheels[2]->steerAngle, 0.0f);  // rear wheels never steer
    }
}

TEST_F(CarDriving, SteerAngleNarrowsWithSpeed) {
    Hold("d", true);
    engine.RunSeconds(1.0f);
    const float standing = parts.wheels[0]->steerAngle;
    EXPECT_NEAR(standing, parts.car->maxSteerAngle, 1.0f);
    // The steer key stays held, so the narrower angle read below comes from the speed and not from
    // a released key.
    Hold("w", true);
    engine.RunSeconds(4.0f);
    EXPECT_LT(parts.wheels[0]->steerAngle, standing - 2.0f);
}

TEST_F(CarDriving, BrakesStopAMovingCar) {
    struct Case {
        const char* name;
        std::function<void()> brake;
    };
    // Four separate ways to brake go through the same run, and each must put brake torque on a
    // rear wheel and take the motor torque off it.
    const Case cases[] = {
        {"game brake input", [this] { parts.car->brakeInput = 1.0f; }},
        {"backward pedal", [this] { Hold("s", true); }},
        {"touch brake pedal", [this] { parts.car->SetTouchBrake(1.0f); }},
        {"handbrake", [this] { Hold("space", true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parts.body->set_velocity(Vector3::zero());
        parts.body->set_angularVelocity(Vector3::zero());
        parts.object->transform()->SetPositionAndRotation(start, Quaternion::identity());
        engine.RunSeconds(0.5f);
        Hold("w", true);
        engine.RunSeconds(3.0f);
        Hold("w", false);
        // Without real speed first, the stop below would pass with no braking at all.
        ASSERT_GT(parts.car->currentSpeed(), 15.0f);
        c.brake();
        // A few frames let the controller turn the new input into wheel torques before they are
        // read.
        engine.RunFrames(3);
        EXPECT_GT(parts.wheels[2]->brakeTorque, 0.0f);
        EXPECT_EQ(parts.wheels[2]->motorTorque, 0.0f);
        // The backward pedal would reverse once stopped: catch the moment it stands.
        bool stopped = engine.RunUntil([&] { return parts.car->forwardSpeed() < 0.3f; }, 60 * 6);
        EXPECT_TRUE(stopped);
        // The same car runs the next case, so all four brake inputs are released here; one left on
        // would hold it back and hide whether the next brake works.
        parts.car->brakeInput = 0.0f;
        parts.car->ClearTouchInputs();
        Hold("s", false);
        Hold("space", false);
    }
}

TEST_F(CarDriving, BrakingIsFasterThanRollingOut) {
    Hold("w", true);
    engine.RunSeconds(3.0f);
    Hold("w", false);
    const Vector3 from = parts.object->transform()->position();
    parts.car->brakeInput = 1.0f;
    // This speed is in km/h, so the car counts as stopped at about 0.28 m/s.
    engine.RunUntil([&] { return parts.car->currentSpeed() < 1.0f; }, 600);
    const float braked = (parts.object->transform()->position() - from).magnitude();
    EXPECT_LT(braked, 15.0f);
    EXPECT_EQ(parts.wheels[0]->motorTorque, 0.0f);
    // Full brake input must reach the wheel as the whole maximum torque, not a share of it.
    EXPECT_FLOAT_EQ(parts.wheels[0]->brakeTorque, parts.car->maxBrakeTorque);
}

// Off the throttle on flat ground a car rolls out under rolling resistance and engine braking: it
// never gains speed, and sheds at least a quarter of it within ten seconds.
TEST_F(CarDriving, WithoutThrottleItCoastsDownAndNeverSpeedsUp) {
    FromTheGroundsFarEdge();
    Hold("w", true);
    engine.RunUntil([&] { return parts.car->forwardSpeed() >= 20.0f; }, 60 * 20);
    Hold("w", false);
    // The speed can pass 20 slightly in the last frame, so the bounds below use the speed actually
    // reached.
    const float released = parts.car->forwardSpeed();
    ASSERT_GE(released, 20.0f);
    float highest = released;
    for (int i = 0; i < 600; ++i) {
        engine.StepFrame();
        // The peak is tracked on each frame because the final speed alone would hide a brief gain
        // along the way.
        highest = std::max(highest, parts.car->forwardSpeed());
    }
    EXPECT_LE(highest, released + 0.05f);
    // Released at 20 m/s, the car must be below 15 m/s after these 600 frames, yet above 1 m/s.
    EXPECT_LT(parts.car->forwardSpeed(), released * 0.75f);
    EXPECT_GT(parts.car->forwardSpeed(), 1.0f) << "rolls out, not a brake";
}

// From 20 m/s the brake stops the car within a plausible distance.
TEST_F(CarDriving, TheBrakeStopsItFromTwentyMetresASecondWithinThirtyMetres) {
    FromTheGroundsFarEdge();
    Hold("w", true);
    engine.RunUntil([&] { return parts.car->forwardSpeed() >= 20.0f; }, 60 * 20);
    Hold("w", false);
    ASSERT_GE(parts.car->forwardSpeed(), 20.0f);
    const Vector3 from = parts.object->transform()->position();
    parts.car->brakeInput = 1.0f;
    // Fatal on failure, because the distance below is a stopping distance only if the car has
    // stopped. Stopping from 20 m/s within 30 m takes an average deceleration of at least 400 /
    // 60, about 6.7 m/s².
    ASSERT_TRUE(engine.RunUntil([&] { return parts.car->forwardSpeed() < 0.1f; }, 60 * 10));
    const float distance = (parts.object->transform()->position() - from).magnitude();
    EXPECT_LT(distance, 30.0f);
}

// The pedal that brakes a moving car drives this one backward because it starts at rest. Forward
// speed is signed, so reversing reads below zero.
TEST_F(CarDriving, BackwardPedalReversesFromStandstill) {
    Hold("s", true);
    engine.RunSeconds(2.0f);
    EXPECT_LT(Moved().z, -1.0f);
    EXPECT_LT(parts.car->forwardSpeed(), 0.0f);
}

TEST_F(CarDriving, NoPlayerControlMeansKeysDoNothing) {
    parts.car->canControl = false;
    Hold("w", true);
    Hold("d", true);
    // Touch input is set along with the keys, so the control flag is shown to block both sources.
    parts.car->SetTouchThrottle(1.0f);
    engine.RunSeconds(2.0f);
    EXPECT_LT(std::fabs(Moved().z), 0.05f);
    for (WheelCollider* w : parts.wheels) {
        EXPECT_EQ(w->motorTorque, 0.0f);
        EXPECT_EQ(w->steerAngle, 0.0f);
    }
    // The keys and the touch throttle are still held, so giving control back is enough to make the
    // car move.
    parts.car->canControl = true;
    engine.RunSeconds(1.0f);
    EXPECT_GT(Moved().z, 0.3f);
}

TEST_F(CarOnGround, KilledEngineGivesNoTorqueAndAStartWithoutInstantCranksFirst) {
    parts.car->KillEngine();
    EXPECT_FALSE(parts.car->engineRunning());
    Hold("w", true);
    engine.RunSeconds(1.0f);
    for (WheelCollider* w : parts.wheels) EXPECT_EQ(w->motorTorque, 0.0f);
    EXPECT_LT(std::fabs(Moved().z), 0.05f);

    // Starting without the instant flag leaves the engine in a starting state that is not yet
    // running, and the two flags must tell these apart.
    parts.car->StartEngine(false);
    EXPECT_FALSE(parts.car->engineRunning());
    EXPECT_TRUE(parts.car->engineStarting());
    // The two waits bracket the end of cranking: 0.8 of the duration is still too early, and 0.8 +
    // 0.4 = 1.2 is past it. The throttle is held throughout, so only the engine state keeps the
    // torque at zero.
    engine.RunSeconds(parts.car->engineStartDuration * 0.8f);
    EXPECT_EQ(parts.wheels[2]->motorTorque, 0.0f);
    engine.RunSeconds(parts.car->engineStartDuration * 0.4f);
    EXPECT_TRUE(parts.car->engineRunning());
    EXPECT_GT(parts.wheels[2]->motorTorque, 0.0f);

    parts.car->KillEngine();
    parts.car->StartEngine(true);
    EXPECT_TRUE(parts.car->engineRunning());
}

TEST_F(CarOnGround, KillingTheEngineMidDriveCutsTheTorqueAtOnce) {
    Hold("w", true);
    engine.RunSeconds(1.0f);
    ASSERT_GT(parts.wheels[2]->motorTorque, 0.0f);
    parts.car->KillEngine();
    // No frame runs after the kill, so the call itself has to clear the wheels instead of leaving
    // that to the next update.
    for (WheelCollider* w : parts.wheels) EXPECT_EQ(w->motorTorque, 0.0f);
}

TEST_F(CarOnGround, DrivetrainChoosesTheDrivenWheels) {
    struct Case {
        CarDrivetrain drive;
        bool front, rear;
    };
    for (Case c :
         {Case{CarDrivetrain::FrontWheels, true, false}, Case{CarDrivetrain::RearWheels, false, true},
          Case{CarDrivetrain::AllWheels, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.drive));
        parts.car->drivetrain = c.drive;
        // The throttle stays held from case to case, so a change of drivetrain must also clear the
        // torque of wheels that are no longer driven.
        Hold("w", true);
        engine.RunFrames(3);
        EXPECT_EQ(parts.wheels[0]->motorTorque > 0.0f, c.front);
        EXPECT_EQ(parts.wheels[3]->motorTorque > 0.0f, c.rear);
        const float total = parts.wheels[0]->motorTorque + parts.wheels[1]->motorTorque +
                            parts.wheels[2]->motorTorque + parts.wheels[3]->motorTorque;
        // The sum stays at the maximum whichever wheels are driven: all-wheel drive shares the
        // same torque out and does not add more.
        EXPECT_FLOAT_EQ(total, parts.car->maxMotorTorque);
    }
}

TEST_F(CarOnGround, DisablingTheControllerLeavesNoDriveOnTheWheels) {
    Hold("w", true);
    engine.RunSeconds(1.0f);
    parts.car->brakeInput = 1.0f;
    // No frame follows the two writes, so the values checked below come from disabling the
    // controller: motor torque off and brakes fully on, leaving no stale throttle on the wheels.
    parts.car->set_enabled(false);
    for (WheelCollider* w : parts.wheels) {
        EXPECT_EQ(w->motorTorque, 0.0f);
        EXPECT_FLOAT_EQ(w->brakeTorque, parts.car->maxBrakeTorque);
    }
}

TEST_F(CarDriving, OnlyTheRegisteredPlayerVehicleTakesThePlayersInput) {
    CarParts other = BuildCar("Other", Vector3(10.0f, 0.9f, 0.0f));
    engine.RunSeconds(1.0f);
    const Vector3 otherStart = other.object->transform()->position();
    CarController::RegisterPlayerVehicle(other.car);
    EXPECT_EQ(CarController::activePlayerVehicle(), other.car);
    EXPECT_TRUE(other.car->isPlayerVehicle());
    Hold("w", true);
    engine.RunSeconds(2.0f);
    // Both cars are controllable and the key is global, so only the registration keeps the first
    // one still.
    EXPECT_LT(std::fabs(Moved().z), 0.05f);
    EXPECT_GT((other.object->transform()->position() - otherStart).z, 2.0f);

    CarController::DeregisterPlayerVehicle();
    EXPECT_EQ(CarController::activePlayerVehicle(), nullptr);
    engine.RunSeconds(1.0f);
    EXPECT_GT(Moved().z, 0.3f);  // with nobody registered every controllable car listens
}

TEST_F(CarOnGround, RegisteringWithStateSetsControlAndEngine) {
    CarController::RegisterPlayerVehicle(parts.car, false, false);
    EXPECT_FALSE(parts.car->canControl);
    EXPECT_FALSE(parts.car->engineRunning());
    // The optional arguments set control first and the engine second. The engine reads as running
    // with no frame in between, so this path does not crank.
    CarController::RegisterPlayerVehicle(parts.car, true, true);
    EXPECT_TRUE(parts.car->canControl);
    EXPECT_TRUE(parts.car->engineRunning());
}

TEST_F(CarOnGround, ADestroyedPlayerVehicleReadsAsNone) {
    CarController::RegisterPlayerVehicle(parts.car);
    // The registration is static and is not cleared by hand here, so it must itself notice that
    // its car is gone and give null.
    Destroy(parts.object);
    engine.StepFrame();
    EXPECT_EQ(CarController::activePlayerVehicle(), nullptr);
}

TEST_F(CarOnGround, DriftPresetLoosensTheRearGrip) {
    const float rearBase = parts.wheels[2]->sidewaysFriction.stiffness;
    ASSERT_TRUE(CarControllerSettings::SetBehaviourPresetIndex(2));
    engine.RunFrames(2);
    EXPECT_LT(parts.wheels[2]->sidewaysFriction.stiffness, rearBase);
    ASSERT_TRUE(CarControllerSettings::SetBehaviourPresetIndex(0));
    engine.RunFrames(2);
    // Going back to preset 0 must restore the very first stiffness. Scaling the current value at
    // each change, instead of a kept base, would drift away from it.
    EXPECT_FLOAT_EQ(parts.wheels[2]->sidewaysFriction.stiffness, rearBase);
}

// Wheels are found by their objects' names, or by where they sit when the names say nothing.
TEST(CarWheelFinding, NamesOrPlacesPickEachWheel) {
    const char* const shortNames[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
    const char* const plainNames[4] = {"W1", "W2", "W3", "W4"};
    const char* const crossed[4] = {"RearRight", "RearLeft", "FrontRight", "FrontLeft"};
    struct Case {
        const char* const* names;
        int expected[4];  // built index found in slot FL, FR, RL, RR
    };
    // The crossed names contradict the places: the wheel built first sits front left but is called
    // RearRight, so slot 3 must find index 0. Names therefore win, and places decide only when the
    // names say nothing, as with W1 to W4.
    for (Case c : {Case{kWheelNames, {0, 1, 2, 3}}, Case{shortNames, {0, 1, 2, 3}},
                   Case{plainNames, {0, 1, 2, 3}}, Case{crossed, {3, 2, 1, 0}}}) {
        SCOPED_TRACE(c.names[0]);
        Engine engine;
        CarParts p;
        SceneManager::SetBuildList({{"World", [&](Scene&, std::string*) {
                                         p = BuildCar("Car", Vector3(0, 0.9f, 0), c.names);
                                         return true;
                                     }}});
        ASSERT_TRUE(engine.Boot(0));
        for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(p.car->wheel(slot), p.wheels[c.expected[slot]]);
    }
}

TEST(CarWheelFinding, AMissingWheelIsReportedOnceWithTheObjectPath) {
    Engine engine;
    Debug::SetEnabled(true);
    Debug::StartCapture();
    SceneManager::SetBuildList({{"World", [](Scene&, std::string*) {
                                     CarParts p = BuildCar("Car", Vector3(0, 0.9f, 0));
                                     // Removed at once, while the scene is still being built, so
                                     // the controller meets three wheels from the first frame on.
                                     DestroyImmediate(p.wheels[3]->gameObject());
                                     return true;
                                 }}});
    ASSERT_TRUE(engine.Boot(0));
    // Several frames run so that a report repeated on each update would raise the count above one.
    engine.RunFrames(10);
    int reports = 0;
    for (const LogLine& l : Debug::Captured())
        if (l.message == "CarController on 'Car': found 3 of 4 wheel colliders") ++reports;
    EXPECT_EQ(reports, 1);
    Debug::StopCapture();
}

TEST(CarControllerSettingsTest, PresetIndexOutsideTheTableIsRefused) {
    Engine engine;
    Debug::SetEnabled(true);
    Debug::StartCapture();
    ASSERT_TRUE(CarControllerSettings::SetBehaviourPresetIndex(2));
    // The valid indices are 0 to 2, so 3 is the first one past the end. A refused index must leave
    // the earlier choice, 2, in place.
    EXPECT_FALSE(CarControllerSettings::SetBehaviourPresetIndex(3));
    EXPECT_FALSE(CarControllerSettings::SetBehaviourPresetIndex(-1));
    EXPECT_EQ(CarControllerSettings::behaviourPresetIndex(), 2);
    EXPECT_EQ(CarControllerSettings::SelectedBehaviour().name, "Drift");
    EXPECT_TRUE(Debug::Contains("no driving-behaviour preset 3"));
    Debug::StopCapture();
}

TEST(CarControllerSettingsTest, ANewEngineStartsWithDefaults) {
    {
        // The inner scope destroys this engine before the next one is made. The settings are
        // reached through static calls, so without a reset they would carry over into the new
        // engine.
        Engine engine;
        CarControllerSettings::SetMobileControlScheme(MobileControlScheme::Gyro);
        CarControllerSettings::SetBehaviourPresetIndex(1);
    }
    Engine engine;
    EXPECT_EQ(CarControllerSettings::mobileControlScheme(), MobileControlScheme::TouchScreen);
    EXPECT_EQ(CarControllerSettings::behaviourPresetIndex(), 0);
}

}  // namespace
}  // namespace platform::worldtest
