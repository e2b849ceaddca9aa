/*
 * Checks which contact callbacks a physics step delivers, to whom and in what order, by running
 * small scenes and comparing the text entries that Recorder components gather. An entry is the
 * callback kind, a colon and the other object's name, and Folded shortens runs of equal entries to
 * one with a count. Trigger tests share a zone and a gravity-free ball, while collision tests
 * build their own scenes on a ground. Many tests clear the logs between phases, so each
 * expectation covers only the steps since the last clear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "PhysicsFixture.h"
#include "engine/core/Debug.h"
#include "physics/Collider.h"

namespace physics_test {
namespace {

using namespace engine;

// Matches whole entries, so "TriggerStay:Ball" does not count one for "Ball0".
int Count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// A static trigger zone at the origin and a small ball beside it, both recording.
class TriggerTest : public PhysicsFixture {
protected:
    void SetUp() override {
        // Boots the engine, which has to happen before any object is created.
        PhysicsFixture::SetUp();
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zoneLog = zone->AddComponent<Recorder>();
        zoneLog->set_enabled(false);  // contacts reach disabled components too
        // The zone's near face is at x = -1 and the ball reaches to -2.75, so they start 1.75 m
        // apart and both logs stay empty until a test moves the ball.
        ball = Sphere("Ball", {-3, 0, 0}, 0.25f);
        ballBody = Body(ball, 1, false);
        ballLog = ball->AddComponent<Recorder>();
    }
    // Parks the ball inside the zone and lets a few steps pass.
    void ParkInside() {
        // The first step after the jump brings the enter and the next two a stay each. Clearing
        // the logs afterwards leaves the pair touching, so a caller sees only what follows.
        ball->transform()->set_position({0, 0, 0});
        Steps(3);
        ASSERT_EQ(zoneLog->Folded(), (std::vector<std::string>{"TriggerEnter:Ball", "TriggerStay:Ball x2"}));
        zoneLog->Clear();
        ballLog->Clear();
    }

public:
    GameObject* zone = nullptr;
    GameObject* ball = nullptr;
    Rigidbody* ballBody = nullptr;
    Recorder* zoneLog = nullptr;
    Recorder* ballLog = nullptr;
};

TEST_F(TriggerTest, ABallPassingThroughGetsEnterThenAStayEachStepThenExitOnBothSides) {
    ballBody->set_velocity({5, 0, 0});
    // 120 steps of 0.02 s at 5 m/s carry the ball 12 m, from x = -3 to well beyond the zone.
    Steps(120);
    const std::vector<std::string> zoneSeen = zoneLog->Folded();
    // Three folded entries mean one enter, one unbroken run of stays and one exit; a flicker at
    // the border would split the run and add entries.
    ASSERT_EQ(zoneSeen.size(), 3u) << ::testing::PrintToString(zoneSeen);
    EXPECT_EQ(zoneSeen[0], "TriggerEnter:Ball");
    EXPECT_EQ(zoneSeen[2], "TriggerExit:Ball");
    // Inside for (2 + 2 * 0.25) / 5 = 0.5 s: 25 steps, the first of them the enter.
    EXPECT_NEAR(Count(zoneLog->log, "TriggerStay:Ball"), 24, 1);
    const std::vector<std::string> ballSeen = ballLog->Folded();
    ASSERT_EQ(ballSeen.size(), 3u);
    EXPECT_EQ(ballSeen[0], "TriggerEnter:Zone");
    EXPECT_EQ(ballSeen[2], "TriggerExit:Zone");
    EXPECT_EQ(Count(ballLog->log, "TriggerStay:Zone"), Count(zoneLog->log, "TriggerStay:Ball"));
}

TEST_F(TriggerTest, AKinematicBodyMovedThroughAStaticTriggerRaisesItsEvents) {
    ballBody->set_isKinematic(true);
    for (int i = 0; i < 60; ++i) {
        // Targets run from x = -2.9 to 3.0 in 0.1 m moves, one per step, so the ball crosses the
        // whole zone. It overlaps only while its centre is within 1.25 m of the origin.
        ballBody->MovePosition({-3.0f + 0.1f * static_cast<float>(i + 1), 0, 0});
        Steps(1);
    }
    const std::vector<std::string> seen = zoneLog->Folded();
    ASSERT_EQ(seen.size(), 3u) << ::testing::PrintToString(seen);
    EXPECT_EQ(seen[0], "TriggerEnter:Ball");
    EXPECT_EQ(seen[2], "TriggerExit:Ball");
}

TEST_F(TriggerTest, AKinematicBodyAgainstAStaticSolidRaisesNothing) {
    // The same sweep as in the test above, with the zone made solid before the first step, so the
    // trigger flag is the only difference.
    zone->GetComponent<BoxCollider>()->isTrigger = false;
    ballBody->set_isKinematic(true);
    for (int i = 0; i < 60; ++i) {
        ballBody->MovePosition({-3.0f + 0.1f * static_cast<float>(i + 1), 0, 0});
        Steps(1);
    }
    EXPECT_TRUE(zoneLog->log.empty()) << ::testing::PrintToString(zoneLog->Folded());
    EXPECT_NEAR(ball->transform()->position().x, 3.0f, 1e-4f);  // and nothing stops it
}

TEST_F(TriggerTest, TheBodysObjectHearsAboutItsChildColliders) {
    auto* car = GameObject::Create("Car");
    car->transform()->set_position({0, 5, 0});
    auto* carLog = car->AddComponent<Recorder>();
    Body(car, 1, false);
    auto* bumper = Box("Bumper", {0, 5, 0}, {0.5f, 0.5f, 0.5f});
    // Attached while both are at height 5, clear of the zone, so that moving the car alone brings
    // the bumper down into it.
    bumper->transform()->SetParent(car->transform());
    auto* bumperLog = bumper->AddComponent<Recorder>();
    car->transform()->set_position({0, 0, 0});
    Steps(2);
    // The car has no collider of its own: it hears the contact because its body owns the bumper's
    // collider. The bumper's object hears the same events.
    EXPECT_EQ(carLog->Folded(), (std::vector<std::string>{"TriggerEnter:Zone", "TriggerStay:Zone"}));
    EXPECT_EQ(bumperLog->Folded(), carLog->Folded());
}

struct LeaveCase {
    const char* name;
    std::function<void(TriggerTest&)> leave;
    bool comesBack;  // whether undoing it brings a new enter
    // Null for the destroy cases; the test calls it only when comesBack is true.
    std::function<void(TriggerTest&)> undo;
};

class LeaveTest : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, LeavingTheWorldEndsContactsWithoutAnExit) {
    const LeaveCase& c = GetParam();
    // The pair is touching and the logs are empty from here, so an exit caused by leaving would
    // show up in the comparison below.
    ParkInside();
    c.leave(*this);
    Steps(5);
    // A destroy lands at the end of the frame: that frame's step still sees the ball, nothing after.
    const std::vector<std::string> expected =
        c.comesBack ? std::vector<std::string>{} : std::vector<std::string>{"TriggerStay:Ball"};
    EXPECT_EQ(zoneLog->log, expected) << c.name;
    if (c.comesBack) {
        c.undo(*this);
        // One step is enough: an enter instead of a stay shows that the old pair was forgotten
        // when the ball left.
        Steps(1);
        EXPECT_EQ(zoneLog->Folded(), (std::vector<std::string>{"TriggerEnter:Ball"})) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(
        LeaveCase{"disable",
                  [](TriggerTest& t) { t.ball->GetComponent<SphereCollider>()->set_enabled(false); }, true,
                  [](TriggerTest& t) { t.ball->GetComponent<SphereCollider>()->set_enabled(true); }},
        LeaveCase{"deactivate", [](TriggerTest& t) { t.ball->SetActive(false); }, true,
                  [](TriggerTest& t) { t.ball->SetActive(true); }},
        LeaveCase{"destroy", [](TriggerTest& t) { Destroy(t.ball); }, false, nullptr},
        LeaveCase{"destroy the zone's collider", [](TriggerTest& t) { Destroy(t.zone->GetComponent<BoxCollider>()); },
                  false, nullptr}),
    [](const ::testing::TestParamInfo<LeaveCase>& i) {
        // Test names may hold only letters, digits and underscores, so "destroy the zone's
        // collider" becomes "destroy_the_zone_s_collider".
        std::string n = i.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(TriggerTest, ABodyAsleepInsideAZoneStaysInItEveryStepUntilItLeaves) {
    ParkInside();
    // Four seconds without motion let the body fall asleep; the assertion makes sure the stays
    // counted next come from a sleeping body.
    Steps(200);
    ASSERT_TRUE(ballBody->IsSleeping());
    zoneLog->Clear();
    Steps(10);
    EXPECT_EQ(zoneLog->Folded(), (std::vector<std::string>{"TriggerStay:Ball x10"}));
    zoneLog->Clear();
    // Moving the sleeping ball by its transform must be noticed by the very next step, which gives
    // the exit and no further stay.
    ball->transform()->set_position({-3, 0, 0});
    Steps(1);
    EXPECT_EQ(zoneLog->Folded(), (std::vector<std::string>{"TriggerExit:Ball"}));
}

TEST_F(TriggerTest, DestroyingTheOtherSideInsideACallbackIsSafe) {
    class Destroyer final : public Component {
    public:
        void OnTriggerEnter(Collider* other) override { DestroyImmediate(other->gameObject()); }
    };
    // Added after the zone's Recorder, so the Recorder logs the enter and reads the ball's name
    // before the ball is destroyed.
    zone->AddComponent<Destroyer>();
    ballBody->set_velocity({5, 0, 0});
    Steps(60);
    EXPECT_EQ(GameObject::Find("Ball"), nullptr);
    // The enter stands alone: a ball destroyed during the delivery brings neither a stay nor an
    // exit in the remaining steps.
    EXPECT_EQ(zoneLog->Folded(), (std::vector<std::string>{"TriggerEnter:Ball"}));
}

using CollisionTest = PhysicsFixture;

TEST_F(CollisionTest, ALandingReportsRelativeVelocityAndContactsToBothSides) {
    auto* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    auto* ball = Sphere("Ball", {0, 3, 0}, 0.5f);
    auto* rb = Body(ball, 2);
    auto* ballLog = ball->AddComponent<Recorder>();
    Steps(200);
    ASSERT_FALSE(ballLog->collisions.empty());
    EXPECT_EQ(ballLog->log.front(), "CollisionEnter:Ground");
    EXPECT_EQ(groundLog->log.front(), "CollisionEnter:Ball");
    const Collision& seenByBall = ballLog->collisions.front();
    // Fallen 2.5 m: about 7 m/s; seen from the ball the ground comes up at it.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, 7.0f, 0.3f);
    // A Collision describes the other side: the ground has no body, so the ball sees null here,
    // while the ground sees the ball's body below.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_EQ(seenByBall.gameObject, ground);
    ASSERT_GE(seenByBall.contactCount(), 1);
    // The normal points towards the receiver, so it is up for the ball and down for the ground.
    EXPECT_NEAR(seenByBall.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(seenByBall.GetContact(0).point.y, 0.0f, 0.1f);
    const Collision& seenByGround = groundLog->collisions.front();
    // Relative velocity is the other side's minus the receiver's own: -7 - 0 for the ground, 0 -
    // (-7) for the ball.
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -7.0f, 0.3f);
    EXPECT_EQ(seenByGround.rigidbody, rb);
    EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_GT(Count(ballLog->log, "CollisionStay:Ground"), 0);
    // Lifted off by code: the pair ends with an exit.
    ballLog->Clear();
    ball->transform()->set_position({0, 3, 0});
    Steps(1);
    EXPECT_EQ(ballLog->Folded(), (std::vector<std::string>{"CollisionExit:Ground"}));
}

TEST_F(CollisionTest, ASleepingPileKeepsItsContactsQuietlyAndWakesIntoStaysNotEnters) {
    auto* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    std::vector<Rigidbody*> crates;
    // Centres at 0.5, 1.55 and 2.6 leave 0.05 m between the 1 m crates, so the upper two drop a
    // little and settle into contact.
    for (int i = 0; i < 3; ++i) crates.push_back(Body(Box("Crate" + std::to_string(i), {0, 0.5f + 1.05f * i, 0}, {1, 1, 1})));
    auto* topLog = crates.back()->gameObject()->AddComponent<Recorder>();
    Steps(300);
    for (Rigidbody* rb : crates) ASSERT_TRUE(rb->IsSleeping());
    groundLog->Clear();
    topLog->Clear();
    // Solid pairs differ from triggers here: once both sides sleep, no stays are delivered, though
    // the pair itself is kept.
    Steps(50);
    EXPECT_TRUE(groundLog->log.empty()) << ::testing::PrintToString(groundLog->Folded());
    EXPECT_TRUE(topLog->log.empty());
    crates.back()->WakeUp();
    Steps(1);
    // The kept pair goes on with a stay; an enter would mean that sleeping had ended it. Only
    // Crate1 appears because the top crate touches nothing else.
    EXPECT_EQ(topLog->Folded(), (std::vector<std::string>{"CollisionStay:Crate1"}));
    ASSERT_EQ(topLog->collisions.size(), 1u);
    EXPECT_GE(topLog->collisions[0].contactCount(), 1);
    // Lifted off the pile: the pair it kept while asleep ends with an exit.
    topLog->Clear();
    crates.back()->gameObject()->transform()->set_position({0, 8, 0});
    Steps(1);
    EXPECT_EQ(topLog->Folded(), (std::vector<std::string>{"CollisionExit:Crate1"}));
}

TEST_F(CollisionTest, IgnoredLayerPairsPassThroughEachOther) {
    auto* ground = Ground();
    ground->set_layer(13);
    auto* ball = Sphere("Ball", {0, 1, 0}, 0.5f);
    ball->set_layer(12);
    Body(ball);
    Physics::IgnoreLayerCollision(12, 13);
    // Asked in the opposite order to show that the setting belongs to the pair, whichever layer is
    // named first.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 12));
    // One second of free fall is almost 5 m, so a ball that passes through ends far below the -1
    // checked here.
    Steps(50);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}

TEST_F(CollisionTest, ChangingAnObjectsLayerTakesEffectAtTheNextStep) {
    auto* ground = Ground();
    auto* ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    Body(ball);
    Physics::IgnoreLayerCollision(0, 13);
    // The ignored pair does not apply yet, because the ground has not moved to layer 13, so the
    // ball must stay up for these steps.
    Steps(20);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    ground->set_layer(13);
    Steps(50);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}


TEST_F(CollisionTest, AllowingALayerPairAgainFindsContactsBetweenObjectsAtRest) {
    auto* a = Box("A", {0, 0, 0}, {1, 1, 1});
    a->set_layer(12);
    // Centres 0.8 m apart with 1 m boxes overlap by 0.2 m, so a contact is due as soon as the
    // layers may collide.
    auto* b = Box("B", {0.8f, 0, 0}, {1, 1, 1});
    b->set_layer(13);
    Body(a, 1, false);
    Body(b, 1, false);
    auto* log = a->AddComponent<Recorder>();
    Physics::IgnoreLayerCollision(12, 13);
    Steps(200);  // overlapping, untouched, asleep
    EXPECT_TRUE(log->log.empty());
    EXPECT_NEAR(b->transform()->position().x, 0.8f, 1e-5f);
    // Nothing moves at this moment, so the pair has to be found because of the changed layer
    // setting and not through motion.
    Physics::IgnoreLayerCollision(12, 13, false);
    Steps(20);
    ASSERT_FALSE(log->log.empty());
    EXPECT_EQ(log->log.front(), "CollisionEnter:B");
    EXPECT_GT(b->transform()->position().x - a->transform()->position().x, 0.9f);  // pushed apart
}

// A component whose chosen contact callback always throws.
class Thrower final : public Component {
public:
    // Name of the callback that throws, such as "OnTriggerStay"; the others return quietly.
    std::string failing;
    void OnTriggerEnter(Collider*) override { Fail("OnTriggerEnter"); }
    void OnTriggerStay(Collider*) override { Fail("OnTriggerStay"); }
    void OnTriggerExit(Collider*) override { Fail("OnTriggerExit"); }
    void OnCollisionEnter(const Collision&) override { Fail("OnCollisionEnter"); }
    void OnCollisionStay(const Collision&) override { Fail("OnCollisionStay"); }
    void OnCollisionExit(const Collision&) override { Fail("OnCollisionExit"); }

private:
    void Fail(const char* callback) {
        if (failing == callback) throw std::runtime_error("boom");
    }
};

struct ThrowCase {
    const char* callback;
    bool trigger;
};

// Two balls touch one receiver whose first component throws; its second component and the second ball's
// contact must still be served.
class ThrowingCallbackTest : public PhysicsFixture, public ::testing::WithParamInterface<ThrowCase> {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Capturing starts after the boot, so the captured lines come from the test's own scene.
        Debug::StartCapture();
    }
    void TearDown() override {
        // Stopped before clearing, so that nothing is gathered after the clear and the next test
        // starts with no captured lines.
        Debug::StopCapture();
        Debug::ClearCaptured();
    }
};

TEST_P(ThrowingCallbackTest, IsLoggedWithThePathAndTheNextContactStillArrives) {
    const ThrowCase& c = GetParam();
    auto* holder = GameObject::Create("Street");
    GameObject* receiver = c.trigger ? Box("Zone", {0, 0, 0}, {2, 2, 2}, true) : Ground();
    receiver->transform()->SetParent(holder->transform());
    // The Thrower goes on before the Recorder, so the Recorder is served after the throw and its
    // entries prove that delivery went on.
    receiver->AddComponent<Thrower>()->failing = c.callback;
    auto* log = receiver->AddComponent<Recorder>();
    std::vector<GameObject*> balls;
    for (int i = 0; i < 2; ++i) {
        // z is -0.3 and 0.3; with radius 0.25 the balls pass 0.1 m apart and do not touch each
        // other.
        const float z = static_cast<float>(i) * 0.6f - 0.3f;
        GameObject* ball = Sphere("Ball" + std::to_string(i), c.trigger ? Vector3{-3, 0, z} : Vector3{0, 1, z}, 0.25f);
        Rigidbody* rb = Body(ball, 1, !c.trigger);
        if (c.trigger) rb->set_velocity({5, 0, 0});
        balls.push_back(ball);
    }
    // 1.2 s is enough for both kinds: flying balls go 6 m, right through the zone, and falling
    // ones drop 0.75 m and come to rest.
    Steps(60);
    // Balls on the ground would not leave by themselves, so they are lifted to get the exit; in
    // the trigger cases it has already happened.
    if (!c.trigger)
        for (GameObject* ball : balls) ball->transform()->set_position({ball->transform()->position().x, 5, 0});
    Steps(2);

    const std::string kind = c.trigger ? "Trigger" : "Collision";
    for (const char* ball : {"Ball0", "Ball1"})
        for (const char* phase : {"Enter:", "Stay:", "Exit:"})
            EXPECT_GT(Count(log->log, kind + phase + ball), 0) << c.callback << " " << kind + phase + ball;
    // The path includes the parent, for example "OnTriggerEnter on 'Street/Zone' threw: boom".
    const std::string line = std::string(c.callback) + " on 'Street/" + receiver->name() + "' threw: boom";
    EXPECT_TRUE(Debug::Contains(line)) << line;
    const auto captured = Debug::Captured();
    EXPECT_TRUE(std::any_of(captured.begin(), captured.end(), [](const LogLine& l) { return l.type == LogType::Exception; }));
}

INSTANTIATE_TEST_SUITE_P(Callbacks, ThrowingCallbackTest,
                         ::testing::Values(ThrowCase{"OnTriggerEnter", true}, ThrowCase{"OnTriggerStay", true},
                                           ThrowCase{"OnTriggerExit", true}, ThrowCase{"OnCollisionEnter", false},
                                           ThrowCase{"OnCollisionStay", false}, ThrowCase{"OnCollisionExit", false}),
                         [](const ::testing::TestParamInfo<ThrowCase>& i) { return std::string(i.param.callback); });

}  // namespace
}  // namespace physics_test
