/*
 * Checks how a rigid body behaves when it is driven through its component, its plain fields and
 * its object's transform. A test builds a small scene with the fixture's helpers, writes to the
 * body, advances the engine with `Steps` at 0.02 s a step, and reads the result from the body, the
 * transform or both. Many checks come in pairs around a step, because forces, kinematic moves and
 * field writes act only in the step, while setters such as `set_position` show at once. Force
 * modes and axis locks run as tables of cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Time.h"

namespace physics_test {
namespace {

using namespace engine;

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, AFallingBoxLandsAndComesToRestOnTheGround) {
    Ground();
    auto* box = Box("Crate", {0, 5, 0}, {1, 1, 1});
    auto* rb = Body(box, 10);
    Steps(25);  // 0.5 s: still falling
    // Half a second of fall at about 9.8 gives about -4.9, so the bound leaves room for damping.
    EXPECT_LT(rb->velocity().y, -4.0f);
    EXPECT_FLOAT_EQ(box->transform()->position().y, rb->position().y);
    Steps(200);
    // Half of the crate's edge of 1 above ground level, give or take a small contact depth.
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(box->transform()->rotation(), Quaternion::identity()), 0.0f, 1.0f);
    Steps(150);
    EXPECT_TRUE(rb->IsSleeping());
    // Waking shows at once, without a step in between.
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, ABodyJoinsWhenItsObjectIsActiveAndLeavesWhenDeactivatedOrDestroyed) {
    auto* go = Box("Crate", {0, 5, 0}, {1, 1, 1});
    auto* rb = Body(go);
    auto* col = go->GetComponent<BoxCollider>();
    // The ids are there as soon as the component is added; no step is needed for the body to join.
    EXPECT_NE(rb->bodyId(), kInvalidId);
    EXPECT_EQ(col->attachedRigidbody(), rb);
    go->SetActive(false);
    // Leaving is just as immediate: both the body's and the collider's ids are cleared by the
    // deactivation itself.
    EXPECT_EQ(rb->bodyId(), kInvalidId);
    EXPECT_EQ(col->colliderId(), kInvalidId);
    Steps(10);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 5.0f);  // out of the world: no gravity
    go->SetActive(true);
    EXPECT_NE(rb->bodyId(), kInvalidId);
    EXPECT_EQ(col->attachedRigidbody(), rb);
    // Copied first, because the component must not be read once its object is destroyed. The
    // object goes by the end of the next step, hence the `Steps(1)` before the id is tested.
    const BodyId id = rb->bodyId();
    Destroy(go);
    Steps(1);
    EXPECT_FALSE(PhysicsSystem::Current().world().IsValidBody(id));
}

TEST_F(RigidbodyTest, ACollidersBodyIsTheNearestRigidbodyAboveItEvenWhenAddedLater) {
    auto* car = GameObject::Create("Car");
    auto* child = Box("Bumper", {0, 0, 2}, {1, 1, 1});
    child->transform()->SetParent(car->transform());
    auto* col = child->GetComponent<BoxCollider>();
    EXPECT_EQ(col->attachedRigidbody(), nullptr);  // static until a body appears
    auto* rb = Body(car, 100);
    EXPECT_EQ(col->attachedRigidbody(), rb);
    // The body's centre of mass comes from its colliders: the only one sits 2 ahead of the car,
    // which stands at the origin.
    EXPECT_NEAR(rb->centerOfMass().z, 2.0f, 1e-5f);
    // Removes the component alone. The child keeps its collider, which has to find out that no
    // body is above it any more.
    Destroy(rb);
    Steps(1);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    EXPECT_NE(col->colliderId(), kInvalidId);  // back to static
}

TEST_F(RigidbodyTest, SettingTheCentreOfMassKeepsTheBodyWhereItIs) {
    auto* go = Box("Crate", {3, 2, 1}, {1, 1, 1});
    auto* rb = Body(go, 10, false);
    rb->set_centerOfMass({0, -0.6f, 0.2f});
    EXPECT_NEAR((rb->position() - Vector3(3, 2, 1)).magnitude(), 0.0f, 1e-5f);
    // The local centre is added to the position: 2 - 0.6 = 1.4 in y and 1 + 0.2 = 1.2 in z.
    EXPECT_NEAR((rb->worldCenterOfMass() - Vector3(3, 1.4f, 1.2f)).magnitude(), 0.0f, 1e-5f);
    // A second change starts from a centre that is not zero, so a pose worked out through the old
    // centre would show as a shift.
    rb->set_centerOfMass({0, 0.5f, 0});
    EXPECT_NEAR((rb->position() - Vector3(3, 2, 1)).magnitude(), 0.0f, 1e-5f);
    // The step writes the pose back to the transform, which must not have moved either.
    Steps(1);
    EXPECT_NEAR((go->transform()->position() - Vector3(3, 2, 1)).magnitude(), 0.0f, 1e-4f);
}

// A collider field written as NaN by mistake and then put back leaves the body where it was: the bad centre
// of mass it gives for that pass is not taken, so the body's pose is never read through it; nor is one set
// by code.
TEST_F(RigidbodyTest, ANanColliderCentreForOnePassLeavesTheBodyWhereItWas) {
    auto* go = Box("Crate", {3, 2, 1}, {1, 1, 1});
    auto* rb = Body(go, 10, false);
    auto* box = go->GetComponent<BoxCollider>();
    for (const float bad : {std::nanf(""), INFINITY}) {
        box->center = {bad, 0, 0};
        // Hands the bad value to the world while it is still in the field. Without this call it
        // would be overwritten before anything read it.
        PhysicsSystem::Current().SyncToWorld();
        box->center = {0, 0, 0};
        Steps(1);
        // A pose that had turned NaN fails here too, since no comparison with NaN holds.
        EXPECT_NEAR((rb->position() - Vector3(3, 2, 1)).magnitude(), 0.0f, 1e-5f) << bad;
        EXPECT_NEAR((go->transform()->position() - Vector3(3, 2, 1)).magnitude(), 0.0f, 1e-5f) << bad;
        EXPECT_NEAR((rb->worldCenterOfMass() - Vector3(3, 2, 1)).magnitude(), 0.0f, 1e-5f) << bad;
        rb->set_centerOfMass({0, bad, 0});  // refused: the centre stays the colliders'
        Steps(1);
        EXPECT_NEAR((go->transform()->position() - Vector3(3, 2, 1)).magnitude(), 0.0f, 1e-5f) << bad;
        EXPECT_NEAR((rb->centerOfMass() - Vector3(0, 0, 0)).magnitude(), 0.0f, 1e-5f) << bad;
    }
}

TEST_F(RigidbodyTest, MovingTheTransformByCodeTeleportsTheBody) {
    auto* go = Box("Crate", {0, 0, 0}, {1, 1, 1});
    auto* rb = Body(go, 1, false);
    rb->set_velocity({1, 0, 0});
    go->transform()->set_position({10, 20, 30});
    Steps(1);
    // The teleport comes first and the step then moves the body on: 10 + 1 * 0.02 = 10.02.
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 20.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);  // velocity kept
    rb->set_position({-5, 0, 0});
    // Set through the body, the position reaches the transform without a step.
    EXPECT_FLOAT_EQ(go->transform()->position().x, -5.0f);
}

// Mass 2, vector 10 along x, one step of 0.02 s, no gravity.
struct ModeCase {
    ForceMode mode;
    float expectedVelocity;
    float expectedSpin;  // the same vector as a torque about a unit-inertia axis
};

class ForceModeTest : public PhysicsFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, EachModeChangesVelocityByItsRule) {
    const ModeCase& c = GetParam();
    auto* go = GameObject::Create("Body");
    auto* rb = Body(go, 2, false);
    // With unit inertia a torque turns into spin undivided, so the expected spins do not depend on
    // the shape or the mass of 2.
    rb->set_inertiaTensor({1, 1, 1});
    rb->AddForce({10, 0, 0}, c.mode);
    rb->AddTorque({0, 10, 0}, c.mode);
    EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);  // nothing until the step
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-4f);
    // The expected spin is capped at the body's own limit, as an impulse of 10 may exceed it.
    EXPECT_NEAR(rb->angularVelocity().y, std::fmin(c.expectedSpin, rb->maxAngularVelocity), 1e-4f);
    Steps(1);  // a force lasts one step only
    // A force kept for a second step would double the result, for example from 0.1 to 0.2.
    EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-4f);
}

// Only Force and Impulse divide by mass, and only Force and Acceleration multiply by the step. For
// velocity that gives 10 / 2 * 0.02 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5 and 10. The spins follow
// the same rule with an inertia of 1.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{ForceMode::Force, 0.1f, 0.2f},
                                           ModeCase{ForceMode::Acceleration, 0.2f, 0.2f},
                                           ModeCase{ForceMode::Impulse, 5.0f, 10.0f},
                                           ModeCase{ForceMode::VelocityChange, 10.0f, 10.0f}));

// Adds its force in Update, as game code does between steps.
class Pusher final : public Component {
public:
    Rigidbody* rb = nullptr;
    // A request for one push: `Update` clears it before adding the forces, so later frames add
    // nothing.
    bool push = false;
    // Read straight after the forces are added, to show that they have not changed the velocity
    // yet.
    Vector3 velocityRightAfter;
    void Update() override {
        if (!push) return;
        push = false;
        rb->AddForce({100, 0, 0});
        rb->AddRelativeForce({0, 0, 50});
        velocityRightAfter = rb->velocity();
    }
};

TEST_F(RigidbodyTest, AForceAddedInUpdateActsInTheNextStep) {
    auto* go = GameObject::Create("Body");
    auto* rb = Body(go, 1, false);
    go->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // relative +z is world +x
    auto* p = go->AddComponent<Pusher>();
    p->rb = rb;
    Steps(1);
    p->push = true;
    Steps(1);  // the step of this frame ran before Update
    EXPECT_FLOAT_EQ(p->velocityRightAfter.x, 0.0f);
    EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);
    Steps(1);
    // Both forces point along world x after the turn: 150 on a mass of 1 for 0.02 s gives 3.
    EXPECT_NEAR(rb->velocity().x, (100 + 50) * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, AFrozenTimeScaleHoldsTheWorld) {
    auto* go = Box("Crate", {0, 5, 0}, {1, 1, 1});
    Body(go);
    Time::timeScale = 0.0f;
    Steps(10);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 5.0f);
    // The scale is static, so it holds until it is written back; the fall below needs it at 1.
    Time::timeScale = 1.0f;
    Steps(1);
    EXPECT_LT(go->transform()->position().y, 5.0f);
}

struct LockCase {
    // Labels the failure messages and, once cleaned up, names the test case, so it must be unique
    // in the table.
    const char* name;
    RigidbodyConstraints constraints;
    Vector3 bodyEuler;  // the body's rotation
    Vector3 push;       // velocity change, world
    Vector3 spin;       // angular velocity change, world
    Vector3 expectedVelocity;
    Vector3 expectedSpin;
};

class ConstraintTest : public PhysicsFixture, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ConstraintTest, LockedAxesStayStill) {
    const LockCase& c = GetParam();
    auto* go = Box("Body", {0, 10, 0}, {1, 1, 1});
    go->transform()->set_eulerAngles(c.bodyEuler);
    auto* rb = Body(go, 1, false);
    // Without this the free axes would slow down and miss their expected spin.
    rb->angularDrag = 0.0f;
    rb->constraints = c.constraints;  // written as a field: picked up before the step
    // A velocity change ignores mass, so the free axes should end with just the numbers given in
    // the case.
    rb->AddForce(c.push, ForceMode::VelocityChange);
    rb->AddTorque(c.spin, ForceMode::VelocityChange);
    // Several steps, so that a lock that holds only in the first one is caught.
    Steps(10);
    const Vector3 v = rb->velocity(), w = rb->angularVelocity();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(v[i], c.expectedVelocity[i], 1e-3f) << c.name << " velocity axis " << i;
        EXPECT_NEAR(w[i], c.expectedSpin[i], 1e-3f) << c.name << " spin axis " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locks, ConstraintTest,
    ::testing::Values(
        LockCase{"position x", RigidbodyConstraints::FreezePositionX, {0, 0, 0}, {3, 2, 1}, {}, {0, 2, 1}, {}},
        LockCase{"all position", RigidbodyConstraints::FreezePosition, {0, 0, 0}, {3, 2, 1}, {}, {0, 0, 0}, {}},
        // Position locks are world axes even on a turned body.
        LockCase{"position x turned", RigidbodyConstraints::FreezePositionX, {0, 90, 0}, {3, 0, 0}, {}, {0, 0, 0}, {}},
        LockCase{"rotation z, upright", RigidbodyConstraints::FreezeRotationZ, {0, 0, 0}, {}, {0, 1, 1}, {}, {0, 1, 0}},
        // Turned 90 degrees about y, the body's own z is world x: that is what stays still.
        LockCase{"rotation z, turned", RigidbodyConstraints::FreezeRotationZ, {0, 90, 0}, {}, {1, 1, 0}, {}, {0, 1, 0}},
        LockCase{"all rotation", RigidbodyConstraints::FreezeRotation, {30, 40, 50}, {}, {1, 2, 3}, {}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<LockCase>& i) {
        std::string n = i.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(RigidbodyTest, ALockedRollStaysLockedWhileTheBodyTurnsAboutItsOtherAxes) {
    // Three different edges give three different moments of inertia, so turning about one axis can
    // feed into the others if the lock leaks.
    auto* go = Box("Bike", {0, 10, 0}, {0.5f, 1, 2});
    auto* rb = Body(go, 100, false);
    rb->set_constraints(RigidbodyConstraints::FreezeRotationZ);
    rb->set_angularVelocity({0, 2, 0});  // yaw
    rb->AddRelativeTorque({0, 0, 500}, ForceMode::Impulse);  // a roll push that must not take
    // Two seconds at up to 2 rad/s turn the bike a long way, so a lock tied to a fixed world axis
    // would not keep the roll out.
    Steps(100);
    const Vector3 forward = go->transform()->forward();
    const Vector3 right = go->transform()->right();
    EXPECT_NEAR(right.y, 0.0f, 1e-3f);  // no roll: the right axis stays level
    EXPECT_NEAR(forward.y, 0.0f, 1e-3f);
}

TEST_F(RigidbodyTest, DragSlowsAndVelocityFieldsAreAppliedBeforeTheStep) {
    auto* go = GameObject::Create("Body");
    auto* rb = Body(go, 1, false);
    rb->set_velocity({10, 0, 0});
    rb->drag = 5.0f;  // field write
    Steps(1);
    // The drag takes 5 * 0.02 = 10% in the one step, which leaves 9.
    EXPECT_NEAR(rb->velocity().x, 10.0f * (1.0f - 5.0f * 0.02f), 1e-3f);
}

TEST_F(RigidbodyTest, KinematicMovePositionReachesItsTargetAndPushesWhatItMeets) {
    auto* wall = Box("Pusher", {-2, 1, 0}, {1, 2, 2});
    auto* kin = Body(wall, 1, false);
    kin->set_isKinematic(true);
    auto* crate = Box("Crate", {0, 1, 0}, {1, 1, 1});
    auto* rb = Body(crate, 1, false);
    Steps(1);
    for (int i = 1; i <= 50; ++i) {
        kin->MovePosition({-2.0f + 0.05f * static_cast<float>(i), 1, 0});
        // Before the step the body still stands at the target of the round before.
        EXPECT_NEAR(kin->position().x, -2.0f + 0.05f * static_cast<float>(i - 1), 1e-5f) << "moves only in the step";
        Steps(1);
    }
    // Fifty moves of 0.05 from -2 end at 0.5, with no error building up beyond the tolerance.
    EXPECT_NEAR(wall->transform()->position().x, 0.5f, 1e-4f);
    // The pusher's front face ends at 0.5 + 0.5 = 1.0. The crate started at x = 0, so it can only
    // be here by being pushed.
    EXPECT_GT(crate->transform()->position().x, 1.0f - 0.05f);  // pushed ahead of the pusher's face
    EXPECT_GT(rb->velocity().x, 0.5f);
    EXPECT_NEAR(kin->velocity().x, 2.5f, 1e-3f);  // 0.05 m per 0.02 s
}

TEST_F(RigidbodyTest, SwitchingToKinematicFreezesAndBackLetsItFallAgain) {
    auto* go = Box("Crate", {0, 5, 0}, {1, 1, 1});
    auto* rb = Body(go);
    Steps(10);
    rb->isKinematic = true;  // field, as content and game code write it
    Steps(1);
    // Taken after one more step, since the field write is picked up only then; from here on the
    // height must not change at all.
    const float y = go->transform()->position().y;
    Steps(20);
    EXPECT_FLOAT_EQ(go->transform()->position().y, y);
    rb->set_isKinematic(false);
    Steps(5);
    EXPECT_LT(go->transform()->position().y, y);
}


TEST_F(RigidbodyTest, MoveRotationTurnsKinematicAndDynamicBodiesAtTheNextStep) {
    auto* door = Box("Door", {0, 1, 0}, {0.1f, 2, 1});
    auto* kin = Body(door, 1, false);
    kin->set_isKinematic(true);
    auto* crate = Box("Crate", {5, 1, 0}, {1, 1, 1});
    auto* dyn = Body(crate, 1, false);
    // 30 degrees is about 0.524 rad, so doing the whole turn in one step of 0.02 s reads as about
    // 26.2 rad/s.
    const Quaternion target = Quaternion::Euler(0, 30, 0);
    kin->MoveRotation(target);
    dyn->MoveRotation(target);
    // The call only sets a target; nothing has turned before the step.
    EXPECT_NEAR(Quaternion::Angle(door->transform()->rotation(), Quaternion::identity()), 0.0f, 1e-3f);
    Steps(1);
    EXPECT_NEAR(Quaternion::Angle(door->transform()->rotation(), target), 0.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(crate->transform()->rotation(), target), 0.0f, 0.01f);
    // The kinematic turn shows as its angular velocity for that step: 30 degrees in 0.02 s.
    EXPECT_NEAR(kin->angularVelocity().y, 30.0f * 3.14159265f / 180.0f / 0.02f, 0.05f);
}


TEST_F(RigidbodyTest, ASleepingBodyFallsWhenWhatItRestsOnGoes) {
    auto* shelf = Box("Shelf", {0, 2, 0}, {2, 0.2f, 2});
    // The shelf's top is at 2.1, so the crate starts just touching it and can settle without a
    // drop.
    auto* crate = Box("Crate", {0, 2.6f, 0}, {1, 1, 1});
    auto* rb = Body(crate);
    Steps(250);
    // Asserted, because a crate that is still awake would fall anyway and the rest would prove
    // nothing.
    ASSERT_TRUE(rb->IsSleeping());
    shelf->SetActive(false);
    Steps(25);
    // There is no ground in this scene. Half a second of free fall is about 1.2, from 2.6 to
    // roughly 1.4, well below the bound.
    EXPECT_LT(crate->transform()->position().y, 2.0f);
}

}  // namespace
}  // namespace physics_test
