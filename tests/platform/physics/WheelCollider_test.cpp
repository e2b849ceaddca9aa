/*
 * Builds cars, a bike and a cart out of components and checks what WheelCollider reports once the
 * engine has stepped them: pose, ground hit, rpm, sprung mass and attached body. The fixture lays
 * the ground before a test body runs. The driving cases then build a vehicle, let steps pass so
 * the suspension settles, set torque, brake or steer, and step again before reading, since it is
 * the step that turns inputs into motion. Cars start out facing +z with +x to their right. The
 * parked cases hold a kinematic body still, so a wheel's reading changes there only through what
 * the test does to the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "CarRig.h"
#include "PhysicsFixture.h"
#include "physics/Collider.h"

namespace physics_test {
namespace {

using namespace engine;

class WheelTest : public PhysicsFixture {
protected:
    // The base SetUp has to come first, so that the ground is laid into what it prepares and is
    // there before a test builds its car.
    void SetUp() override {
        PhysicsFixture::SetUp();
        Ground();
    }
};

// The parameter is the suspension's target position, a fraction of the travel; it is passed on to
// CarRig::Make.
class RestTest : public WheelTest, public ::testing::WithParamInterface<float> {};

TEST_P(RestTest, AParkedCarRestsWithItsSuspensionAtTheTargetPosition) {
    const float target = GetParam();
    CarRig car = CarRig::Make("Car", {0, 0.6f, 0}, 0, target);
    Steps(200);
    EXPECT_NEAR(car.body->velocity().magnitude(), 0.0f, 0.02f);
    float load = 0, sprung = 0;
    for (WheelCollider* w : car.wheels) {
        ASSERT_TRUE(w->isGrounded());
        Vector3 centre;
        Quaternion rotation;
        w->GetWorldPose(centre, rotation);
        // Projecting the offset from wheel centre to mount onto the car's up axis gives how far
        // the wheel hangs below its mount. With a travel of 0.2, target 0.5 expects 0.1 and target
        // 0.2 expects 0.04.
        const float extension =
            Vector3::Dot(w->transform()->position() - centre, car.root->transform()->up());
        // Target 1 is fully extended: the wheel hangs target * travel below its mount point.
        EXPECT_NEAR(extension, target * w->suspensionDistance, 0.01f) << "target " << target;
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        load += hit.force;
        sprung += w->sprungMass();
    }
    // The wheels together carry the whole body: the sprung masses add up to its 1200, and the
    // ground forces to its weight, 1200 * 9.81 = 11772, within 2 percent or about 235.
    EXPECT_NEAR(sprung, 1200.0f, 0.5f);
    EXPECT_NEAR(load, 1200.0f * 9.81f, 1200.0f * 9.81f * 0.02f);
    EXPECT_NEAR(Vector3::Angle(car.root->transform()->up(), Vector3::up()), 0.0f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Targets, RestTest, ::testing::Values(0.5f, 0.2f, 0.9f));

TEST_F(WheelTest, MotorTorqueDrivesTheCarForwardAndSpinsTheWheels) {
    CarRig car = CarRig::Make("Car", {0, 0.6f, 0});
    Steps(50);
    car.Drive(500, 0, 0);
    Steps(150);
    const float v = car.ForwardSpeed();
    EXPECT_GT(v, 4.0f);
    EXPECT_NEAR(car.root->transform()->position().x, 0.0f, 0.05f);  // straight
    EXPECT_GT(car.root->transform()->position().z, 3.0f);
    // Rolling wheels: rpm matches the ground speed (small slip), signed forward.
    const float rolling = v / (2.0f * 3.14159265f * 0.35f) * 60.0f;
    // Speed over the circumference gives turns per second, times 60 gives rpm: at 4 units per
    // second and radius 0.35 that is 4 / 2.199 * 60, about 109. The front wheel carries no drive
    // torque, so it follows the ground closely.
    EXPECT_NEAR(car.wheels[0]->rpm(), rolling, rolling * 0.05f);
    // The rear wheel is driven and has to slip to push the car, hence the wider tolerance of 20
    // percent against 5.
    EXPECT_NEAR(car.wheels[2]->rpm(), rolling, rolling * 0.2f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, 0.0f);  // driving
    EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-3f);
}

TEST_F(WheelTest, ReverseTorqueDrivesBackwardWithNegativeRpm) {
    CarRig car = CarRig::Make("Car", {0, 0.6f, 0});
    Steps(50);
    car.Drive(-500, 0, 0);
    Steps(100);
    EXPECT_LT(car.ForwardSpeed(), -2.0f);
    EXPECT_LT(car.wheels[0]->rpm(), -10.0f);
}

TEST_F(WheelTest, SteeringTurnsTheCarTowardsTheSteerSide) {
    CarRig car = CarRig::Make("Car", {0, 0.6f, 0});
    Steps(50);
    car.Drive(400, 0, 20);
    Steps(200);
    // The car started out facing +z, so a forward.x of 0.3 means it has turned by about 17 degrees
    // or more.
    const Vector3 forward = car.root->transform()->forward();
    EXPECT_GT(forward.x, 0.3f);  // positive steer turns right (+x)
    EXPECT_GT(car.root->transform()->position().x, 1.0f);
    EXPECT_GT(car.body->angularVelocity().y, 0.1f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    Vector3 centre;
    Quaternion rotation;
    car.wheels[0]->GetWorldPose(centre, rotation);
    // Spin about the axle leaves the wheel's right axis where it is, so this compares the steered
    // direction alone, whatever angle the wheel has rolled to.
    EXPECT_NEAR(Vector3::Angle(rotation * Vector3::right(), hit.sidewaysDir), 0.0f, 5.0f);  // body roll aside
    car.Drive(400, 0, -20);
    // The car is still yawing right when the steer flips; these steps have to undo that turn
    // before the yaw rate can go negative.
    Steps(300);
    EXPECT_LT(car.body->angularVelocity().y, -0.1f);
}

TEST_F(WheelTest, BrakesStopAMovingCarAndHoldIt) {
    CarRig car = CarRig::Make("Car", {0, 0.6f, 0});
    Steps(50);
    car.Drive(800, 0, 0);
    Steps(150);
    // An ASSERT, because a car that never got going would pass the standstill checks below without
    // braking at all.
    ASSERT_GT(car.ForwardSpeed(), 6.0f);
    car.Drive(0, 3000, 0);
    Steps(150);
    EXPECT_NEAR(car.ForwardSpeed(), 0.0f, 0.05f);
    for (WheelCollider* w : car.wheels) EXPECT_NEAR(w->rpm(), 0.0f, 1.0f);
    // The second half tests holding: with the brake still on, the car may creep no more than 0.02
    // over the next 100 steps.
    const float z = car.root->transform()->position().z;
    Steps(100);
    EXPECT_NEAR(car.root->transform()->position().z, z, 0.02f);
}

TEST_F(WheelTest, ALiftedWheelSpinsFreelyAndIsNotGrounded) {
    CarRig car = CarRig::Make("Car", {0, 0.6f, 0});
    Steps(50);
    // The car is grounded by now, so this also checks that contact is lost. With gravity off and
    // the velocity cleared it stays at height 5, out of the suspension's reach, while the wheels
    // spin.
    car.root->transform()->set_position({0, 5, 0});
    car.body->useGravity = false;
    car.body->set_velocity({});
    car.Drive(50, 0, 0);
    Steps(10);
    EXPECT_FALSE(car.wheels[2]->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(car.wheels[2]->GetGroundHit(hit));
    EXPECT_GT(car.wheels[2]->rpm(), 10.0f);  // torque against the wheel's own inertia
    // Drive puts no torque on the front wheels, so in the air nothing spins them up.
    EXPECT_NEAR(car.wheels[0]->rpm(), 0.0f, 0.01f);
    Vector3 centre;
    Quaternion rotation;
    car.wheels[0]->GetWorldPose(centre, rotation);
    EXPECT_NEAR(car.wheels[0]->transform()->position().y - centre.y, 0.2f, 1e-3f);  // fully extended
}

TEST_F(WheelTest, AWheelAddedBeforeItsBodyAttachesWhenTheBodyArrives) {
    auto* root = GameObject::Create("Cart");
    root->transform()->set_position({0, 1, 0});
    auto* wheelObject = GameObject::Create("Wheel");
    wheelObject->transform()->SetParent(root->transform(), false);
    auto* w = wheelObject->AddComponent<WheelCollider>();
    EXPECT_EQ(w->attachedRigidbody(), nullptr);
    auto* rb = root->AddComponent<Rigidbody>();
    EXPECT_EQ(w->attachedRigidbody(), rb);
    // The step lets the destroyed body go before the wheel is asked again; after it the wheel must
    // read as it did before it had a body.
    Destroy(rb);
    Steps(1);
    EXPECT_EQ(w->attachedRigidbody(), nullptr);
    EXPECT_FALSE(w->isGrounded());
}

// Two wheels in line, the body held upright by a roll lock and a low centre of mass, as the motorbike is.
TEST_F(WheelTest, ABikeHeldUprightByARollLockRidesOnTwoWheels) {
    auto* bike = GameObject::Create("Bike");
    bike->transform()->set_position({0, 0.3f, 0});
    auto* box = bike->AddComponent<BoxCollider>();
    box->center = {0, 0.9f, 0};
    box->size = {0.4f, 0.6f, 2.0f};
    auto* rb = bike->AddComponent<Rigidbody>();
    rb->set_mass(250);
    WheelCollider* wheels[2];
    for (int i = 0; i < 2; ++i) {
        auto* go = GameObject::Create(i == 0 ? "Front" : "Rear");
        go->transform()->SetParent(bike->transform(), false);
        // The mounts start at y 0.6. With 0.2 of travel and a radius of 0.3 the tyres reach down
        // to 0.1, so the bike drops a little before its wheels touch.
        go->transform()->set_localPosition({0, 0.3f, i == 0 ? 0.7f : -0.7f});
        wheels[i] = go->AddComponent<WheelCollider>();
        wheels[i]->radius = 0.3f;
        wheels[i]->mass = 1000;
        wheels[i]->suspensionDistance = 0.2f;
        wheels[i]->suspensionSpring = {35000, 4000, 0.5f};
    }
    Steps(50);
    // Only the body's 250 is shared out; the wheels' own mass of 1000 each does not count as
    // sprung.
    EXPECT_NEAR(wheels[0]->sprungMass() + wheels[1]->sprungMass(), 250.0f, 0.1f);
    for (int step = 0; step < 250; ++step) {
        // As the bike's own code does every step.
        rb->set_constraints(RigidbodyConstraints::FreezeRotationZ);
        // Even from the starting height of 0.3 this puts the centre of mass at y -0.3, under the
        // ground surface, so leaning over would raise it and gravity pulls the bike upright.
        rb->set_centerOfMass({0, -0.6f, 0});
        wheels[1]->motorTorque = 600;
        // Straight for steps 0 to 150, then 99 steps of turning right.
        wheels[0]->steerAngle = step > 150 ? 10.0f : 0.0f;
        Steps(1);
    }
    EXPECT_TRUE(wheels[0]->isGrounded());
    EXPECT_TRUE(wheels[1]->isGrounded());
    EXPECT_GT(Vector3::Dot(rb->velocity(), bike->transform()->forward()), 2.0f);
    EXPECT_GT(bike->transform()->position().z, 3.0f);
    // No roll speed; the little roll that yaw and pitch together make is the bike code's to correct.
    EXPECT_NEAR(bike->transform()->right().y, 0.0f, 0.01f);
    EXPECT_GT(bike->transform()->forward().x, 0.02f);  // turning right
    EXPECT_GT(wheels[1]->rpm(), 0.0f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A parked car costs nothing per step, and still answers every change made to it through the scene.
class ParkedCarTest : public WheelTest {
protected:
    // Kinematic, so neither gravity nor the springs move the body: the height stays 0 and the
    // spring compression depends only on where the wheels are mounted. The few steps give the
    // wheels a ground hit before a test takes its first reading.
    CarRig Parked() {
        CarRig car = CarRig::Make("Parked", {0, 0, 0});
        car.body->set_isKinematic(true);
        car.Drive(0, 1500, 0);
        Steps(5);
        return car;
    }
    // The centre of the wheel as the suspension poses it, not the position of its Transform, which
    // is the mount.
    static Vector3 WheelPosition(const WheelCollider* w) {
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        return p;
    }
};

TEST_F(ParkedCarTest, ItsTransformIsNotMarkedChangedByStepsThatLeaveItWhereItIs) {
    CarRig car = Parked();
    // Read after Parked has stepped, so the writes made while building the car are already counted
    // and only the steps below could raise it.
    const std::uint64_t version = car.root->transform()->changeVersion();
    const std::uint64_t wheel = car.wheels[0]->transform()->changeVersion();
    Steps(20);
    EXPECT_EQ(car.root->transform()->changeVersion(), version);
    EXPECT_EQ(car.wheels[0]->transform()->changeVersion(), wheel);
    EXPECT_TRUE(car.wheels[0]->isGrounded());
}

TEST_F(ParkedCarTest, AWheelMovedOrResizedThroughTheSceneIsFeltAtTheNextStep) {
    CarRig car = Parked();
    const Vector3 before = WheelPosition(car.wheels[0]);
    car.wheels[0]->transform()->set_localPosition({-0.8f, 0.4f, 1.8f});
    Steps(1);
    // The wheel was mounted at z 1.3 and is now at 1.8; a wheel still using its old mount would
    // show 0.
    EXPECT_NEAR(WheelPosition(car.wheels[0]).z - before.z, 0.5f, 1e-4f);
    auto force = [](const WheelCollider* w) {
        WheelHit hit;
        return w->GetGroundHit(hit) ? hit.force : -1.0f;
    };
    const float load = force(car.wheels[0]);
    car.wheels[0]->center = {0, 0.1f, 0};  // mounted higher: the spring is less compressed
    Steps(1);
    EXPECT_NEAR(WheelPosition(car.wheels[0]).z - before.z, 0.5f, 1e-4f);
    // The mount goes from 0.4 to 0.5 above the ground, so a wheel of radius 0.35 hangs 0.15 below
    // it instead of 0.05. That 0.1 less compression takes 0.1 times the spring rate off the load,
    // which is over 1000 for a rate above 10000.
    EXPECT_LT(force(car.wheels[0]), load - 1000.0f);
    // From a mount at height 0.4, a travel of 0.2 and this radius reach down only to 0.1.
    car.wheels[1]->radius = 0.1f;  // too small to reach the ground
    Steps(1);
    EXPECT_FALSE(car.wheels[1]->isGrounded());
    const Vector3 root = car.root->transform()->position();
    car.root->transform()->set_position(root + Vector3(0, 0, 3));
    Steps(1);
    // The rear wheels sit 1.3 behind the root, so moving the car by 3 puts this one 1.7 ahead of
    // where the root was.
    EXPECT_NEAR(WheelPosition(car.wheels[2]).z - root.z, 3.0f - 1.3f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
