// The street props and the vehicle culling: lamp posts that cars knock over, street lights that the
// player pushes over and that come back once he is far, billboards, spinning obstacles, and the pass that
// switches far unseen vehicles off and back on.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/models/Audio.h"
#include "engine/models/Camera.h"
#include "engine/models/Renderer.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/Player.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/world/BillboardY.h"
#include "gameplay/world/LampPostBreaker.h"
#include "gameplay/world/PlayerController.h"
#include "gameplay/world/StreetLightRecycle.h"
#include "gameplay/world/VehicleVisibilityManager.h"
#include "gameplay/world/moveObstacle.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collision.h"

namespace gameplay_test {
namespace {

using engine::Quaternion;

// Common base of the prop fixtures. It loads the project and finds objects by name, and the
// fixtures derived from it build their own scene. LampPostTest and StreetLightTest do so in Open,
// CullingTest already in SetUp.
class PropsTest : public SceneTest {
protected:
    void SetUp() override {
        engine::Content::SetRoot(CITYPATROL_CONTENT_DIR);
        std::string error;
        ASSERT_TRUE(engine::Content::LoadProject(&error)) << error;
    }
    // Searches inactive objects too and returns the first match, or null when none is left, which
    // is how a test sees that an object was destroyed.
    static GameObject* Find(const std::string& name) {
        for (auto* t : engine::FindObjectsOfType<engine::Transform>(true))
            if (t->gameObject()->name() == name) return t->gameObject();
        return nullptr;
    }
};

// ---------------------------------------------------------------- lamp post

class LampPostTest : public PropsTest {
protected:
    void Open(bool shouldReset = true) {
        Load([shouldReset] {
            GameObject* post = Make("LampPost", {10, 0, 10});
            // Turned by 30 degrees so that putting the post back is tested on its rotation as well
            // as its position.
            post->transform()->set_rotation(Quaternion::Euler(0, 30, 0));
            // Only a solid box is added here. The body, the audio source and the switch to a
            // trigger have to come from the breaker.
            Box(post, {0.3f, 4, 0.3f}, false);
            auto* breaker = post->AddComponent<game::LampPostBreaker>();
            breaker->shouldReset = shouldReset;
            breaker->breakSound = engine::AudioClip{"crash", 1.0f};
            GameObject* car = Make("Car", {0, 0, 0}, "Car");
            Box(car, {2, 1, 4}, false);
            // The officer carries the tag Car as well, so the tag alone would let him break the
            // post. His Player component is what rules him out.
            GameObject* officer = Make("Officer", {0, 0, 0}, "Car");
            Box(officer, {1, 2, 1}, false);
            officer->AddComponent<game::Player>();
            Box(Make("Bus", {0, 0, 0}, "Bus"), {2, 3, 8}, false);
        });
        post = Find("LampPost")->GetComponent<game::LampPostBreaker>();
        engine_.StepFrame();
    }
    engine::Collider* By(const char* name) { return Find(name)->GetComponent<engine::Collider>(); }
    engine::Rigidbody* Body() { return post->GetComponent<engine::Rigidbody>(); }
    game::LampPostBreaker* post = nullptr;
};

TEST_F(LampPostTest, AStandingPostIsAKinematicTriggerWithABodyAndASourceOfItsOwn) {
    Open();
    ASSERT_NE(Body(), nullptr);
    EXPECT_TRUE(Body()->isKinematic);
    EXPECT_FLOAT_EQ(Body()->mass, 0.7f);
    EXPECT_TRUE(post->GetComponent<engine::BoxCollider>()->isTrigger);
    EXPECT_NE(post->GetComponent<engine::AudioSource>(), nullptr);
}

TEST_F(LampPostTest, OnlyACarThatIsNotTheOfficerBreaksItAndOnlyOnce) {
    Open();
    // The bus fails on its tag, the officer on his Player component.
    post->OnTriggerEnter(By("Bus"));
    post->OnTriggerEnter(By("Officer"));
    EXPECT_FALSE(post->isBroken());
    post->OnTriggerEnter(By("Car"));
    EXPECT_TRUE(post->isBroken());
    // Breaking undoes the standing state: the body is handed to physics and the box becomes solid.
    EXPECT_FALSE(Body()->isKinematic);
    EXPECT_FALSE(post->GetComponent<engine::BoxCollider>()->isTrigger);
    EXPECT_FLOAT_EQ(post->GetComponent<engine::AudioSource>()->volume, 0.2f);
    engine_.RunFrames(5);
    EXPECT_LT(Body()->velocity().z, 0.0f);  // pushed along world -z whatever the car did
    // A hit on a post already down changes nothing, and the reset that was scheduled by the first
    // hit is still pending.
    post->OnTriggerEnter(By("Car"));
    EXPECT_EQ(post->IsInvoking("ResetLampPost"), true);
}

TEST_F(LampPostTest, ABrokenPostIsPutBackAfterItsDelay) {
    Open();
    post->OnTriggerEnter(By("Car"));
    // The reset comes after 5 seconds: the post still lies at 4.9 and stands again at 5.1.
    engine_.RunSeconds(4.9f);
    EXPECT_TRUE(post->isBroken());
    engine_.RunSeconds(0.2f);
    EXPECT_FALSE(post->isBroken());
    EXPECT_TRUE(Body()->isKinematic);
    EXPECT_TRUE(post->GetComponent<engine::BoxCollider>()->isTrigger);
    // The post was pushed by physics for those seconds, so both values show that its starting pose
    // was stored and restored.
    EXPECT_NEAR(post->transform()->position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(post->transform()->eulerAngles().y, 30.0f, 1e-3f);
    // A post that was put back can be broken again; the broken state lasts only until the reset.
    post->OnTriggerEnter(By("Car"));
    EXPECT_TRUE(post->isBroken());
}

TEST_F(LampPostTest, WithoutResetTheBrokenPostIsGoneThreeSecondsLater) {
    Open(false);
    post->OnTriggerEnter(By("Car"));
    // The object is destroyed 3 seconds after the hit: present at 2.9, gone at 3.1.
    engine_.RunSeconds(2.9f);
    EXPECT_NE(Find("LampPost"), nullptr);
    engine_.RunSeconds(0.2f);
    EXPECT_EQ(Find("LampPost"), nullptr);
    // Runs well past the 5 seconds of a reset, so one scheduled by mistake would show here.
    engine_.RunSeconds(10.0f);
    EXPECT_EQ(Find("LampPost"), nullptr);
}

// ---------------------------------------------------------------- street light

class StreetLightTest : public PropsTest {
protected:
    void Open(bool playerCanCollision = false) {
        Load([playerCanCollision] {
            GameObject* light = Make("StreetLight", {0, 0, 0});
            auto* rb = light->AddComponent<engine::Rigidbody>();
            // The scene has no ground, so with gravity on the light would fall away from its place
            // by itself.
            rb->useGravity = false;
            light->AddComponent<engine::Renderer>();
            Box(light, {0.3f, 5, 0.3f}, false);
            // A second collider besides the box, because hiding has to switch off both kinds.
            light->AddComponent<engine::CapsuleCollider>();
            light->AddComponent<game::StreetLightRecycle>()->PlayerCanCollision = playerCanCollision;
            GameObject* officer = Make("Officer", {0, 0, 3});
            officer->set_layer(engine::LayerMask::NameToLayer("Player"));
            officer->AddComponent<game::PlayerController>();
            GameObject* car = Make("Car", {0, 0, -3});
            car->set_layer(engine::LayerMask::NameToLayer("PlayerCar"));
        });
        light = Find("StreetLight")->GetComponent<game::StreetLightRecycle>();
        engine_.StepFrame();
    }
    // Calls the collision handlers directly with a contact in which only gameObject is filled in.
    // With ends set it reports the end of the contact instead of its start.
    void Touch(const char* who, bool ends = false) {
        engine::Collision c;
        c.gameObject = Find(who);
        if (ends)
            light->OnCollisionExit(c);
        else
            light->OnCollisionEnter(c);
    }
    // The shift comes before the contact, so the light is already 0.3 metres off its place when
    // the contact is handled.
    void Knock() {
        light->transform()->set_position({0.3f, 0, 0});  // pushed, still upright: its frame stays the world's
        Touch("Car");
    }
    void PlayerAt(Vector3 p) { Find("Officer")->transform()->set_position(p); }
    bool Kinematic() const { return light->GetComponent<engine::Rigidbody>()->isKinematic; }
    game::StreetLightRecycle* light = nullptr;
};

TEST_F(StreetLightTest, APushedLightStaysHiddenWhileThePlayerIsNearAndReturnsOnceHeIsFar) {
    Open();
    Knock();
    // A displaced light is hidden 5 seconds after the contact. Hiding turns off the renderer and
    // both colliders and holds the body kinematic, so it cannot drift while unseen.
    engine_.RunSeconds(5.1f);
    EXPECT_TRUE(light->hidden());
    EXPECT_FALSE(light->GetComponent<engine::Renderer>()->enabled());
    EXPECT_FALSE(light->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(light->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(Kinematic());
    engine_.RunSeconds(60.0f);  // he stays near: it checks again every 5 seconds
    EXPECT_TRUE(light->hidden());
    PlayerAt({0, 0, 150});
    engine_.RunSeconds(5.0f);  // the next check sees him far ...
    EXPECT_TRUE(light->hidden());
    engine_.RunSeconds(30.0f);  // ... and 30 seconds later the light is back
    EXPECT_FALSE(light->hidden());
    EXPECT_TRUE(light->GetComponent<engine::Renderer>()->enabled());
    // The light is back at its starting point, not at the 0.3 metres where it was knocked.
    EXPECT_EQ(light->transform()->position(), Vector3(0, 0, 0));
    EXPECT_TRUE(Kinematic());
    // It returns kinematic and is given back to physics about half a second later.
    engine_.RunSeconds(0.6f);
    EXPECT_FALSE(Kinematic());
}

TEST_F(StreetLightTest, FarAwayCountsOnBothSidesOfTheLight) {
    struct Case {
        Vector3 player;
        bool returns;
    };
    // The light was knocked to x 0.3, so a player at x 100 is only 99.7 from it and counts as
    // near. One at z -100 is just over 100 away, and one at x -100.5 is 100.8 away.
    const Case cases[] = {
        {{0, 0, -100}, true}, {{0, 0, 99}, false}, {{-100.5f, 0, 0}, true}, {{100, 0, 0}, false}};
    for (const Case& c : cases) {
        Open();
        Knock();
        PlayerAt(c.player);
        // Covers the 5 seconds to hiding and the 30 to the return. There is no room for a second
        // check 5 seconds later, so the first one must already see the player as far when the
        // light is hidden.
        engine_.RunSeconds(5.1f + 30.1f);
        EXPECT_EQ(!light->hidden(), c.returns) << c.player.x << "," << c.player.z;
    }
}

TEST_F(StreetLightTest, TheOfficerMakesItImmovableUntilHisContactHasEndedAWhile) {
    Open();
    Touch("Officer");
    EXPECT_TRUE(Kinematic());
    // Physics comes back 1 second after the contact ends, not when it ends: the light is still
    // kinematic at 0.9 and free at 1.1.
    Touch("Officer", true);
    engine_.RunSeconds(0.9f);
    EXPECT_TRUE(Kinematic());
    engine_.RunSeconds(0.2f);
    EXPECT_FALSE(Kinematic());
}

TEST_F(StreetLightTest, HidingDropsAPendingReturnOfPhysics) {
    Open();
    Knock();
    // No time passes between these contacts, so the 1-second return and the 5-second hide are
    // counted from the same moment.
    Touch("Car", true);  // physics due back in 1 second
    light->transform()->set_position({0.3f, 0, 0});
    Touch("Car");        // knocked again: hidden in 5 seconds
    Touch("Car", true);  // due back at 1 second again, before the hide
    engine_.RunSeconds(5.1f);
    ASSERT_TRUE(light->hidden());
    // Longer than the 1-second wait, so a return of physics left over from before the hiding would
    // have freed the body by now.
    engine_.RunSeconds(2.0f);
    EXPECT_TRUE(Kinematic());
}

TEST_F(StreetLightTest, ALightPushedAsideUntouchedIsHiddenByTheDisplacementCheck) {
    Open();
    // Moved without a contact, so only the periodic check can notice it. That check comes at 30
    // seconds: the light shows at 29.9 and is hidden at 30.1.
    light->transform()->set_position({0.8f, 0, 0});
    engine_.RunSeconds(29.9f);
    EXPECT_FALSE(light->hidden());
    engine_.RunSeconds(0.2f);
    EXPECT_TRUE(light->hidden());
}

// ---------------------------------------------------------------- billboard and spinner

TEST_F(PropsTest, ABillboardTurnsToTheCameraWithoutTiltingAndASpinnerTurnsAtItsSpeed) {
    Load([] {
        Make("Sign", {0, 2, 0})->AddComponent<game::BillboardY>();
        Make("Fan", {0, 0, 0})->AddComponent<game::moveObstacle>();
    });
    GameObject* sign = GameObject::Find("Sign");
    engine_.StepFrame();
    EXPECT_EQ(sign->transform()->rotation(), Quaternion::identity());  // no camera: unchanged
    GameObject* cam = Make("Cam", {10, 50, 0}, "MainCamera");
    cam->AddComponent<engine::Camera>();
    engine_.StepFrame();
    // The camera is 10 metres along x and 48 above the sign. With the height dropped, the
    // direction is plain +x, which forward must match.
    const Vector3 f = sign->transform()->forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-5f);
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    engine_.RunSeconds(2.0f);
    // The spinner turns about 5 degrees a second, so 10 in two seconds. The extra 0.1 and the
    // tolerance allow for the frames stepped earlier.
    EXPECT_NEAR(GameObject::Find("Fan")->transform()->eulerAngles().y, 10.0f + 0.1f, 0.15f);
}

// ---------------------------------------------------------------- culling

class CullingTest : public PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        Load([] {
            GameObject* officer = Make("Officer", {0, 0, 0});
            auto* gm = Make("GameManager")->AddComponent<game::GameManager>();
            gm->m_ThirdPersonCharacter.reset(officer);
            for (const char* name : {"Far", "Ridden"}) {
                GameObject* v = Make(name, {0, 0, 0});
                v->AddComponent<game::VehiclePlayer>()->set_enabled(false);
                GameObject* body = Make("Body", {0, 0, 0}, "Untagged", v);
                body->AddComponent<engine::Renderer>();
                body->SetActive(false);  // renderers below inactive objects count too
            }
            // Has no renderer below it, so the manager warns once, leaves it out and counts 2
            // vehicles, not 3.
            Make("Bare", {500, 0, 0})->AddComponent<game::VehiclePlayer>()->set_enabled(false);
            auto* culling = Make("Culling")->AddComponent<game::VehicleVisibilityManager>();
            culling->playerOnFoot.reset(officer->transform());
        });
        culling = engine::FindObjectOfType<game::VehicleVisibilityManager>();
        far = GameObject::Find("Far");
        engine_.StepFrame();
    }
    // The vehicle is placed 30 metres up to reveal any use of height. At 139 the full distance
    // would be about 142.2, above the 140 at which it comes back on, and the step at 139 would
    // fail.
    void At(float distance) { far->transform()->set_position({0, 30, distance}); }

    game::VehicleVisibilityManager* culling = nullptr;
    GameObject* far = nullptr;
};

TEST_F(CullingTest, VehiclesWithoutRenderersAreIgnoredAndTheManagedAreCounted) {
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "Bare has no renderers and will be ignored."), 1u);
    EXPECT_EQ(CountLogs(engine::LogType::Log, "[VehicleVisibilityManager] Managing 2 vehicles."), 1u);
    EXPECT_EQ(culling->vehicles().size(), 2u);
}

TEST_F(CullingTest, TheGapBetween140And150KeepsEachStateAndHeightIsIgnored) {
    struct Step {
        float distance;
        bool on;
    };
    // Off past 150, on again under 140, unchanged between. The distance 145 appears three times
    // with different results because it keeps the state left by the step before, which stops a
    // vehicle at the edge from flickering.
    const Step steps[] = {{145, true}, {151, false}, {145, false}, {139, true}, {145, true}};
    for (const Step& s : steps) {
        At(s.distance);
        culling->Pass();
        EXPECT_EQ(far->activeSelf(), s.on) << s.distance;
    }
}

TEST_F(CullingTest, PassesRunOnceEveryCheckInterval) {
    // Pass is not called here, so only the manager's own timer can switch the vehicle off: still
    // on at 0.9 seconds, off by 1.05.
    At(200);
    engine_.RunSeconds(0.9f);
    EXPECT_TRUE(far->activeSelf());
    engine_.RunSeconds(0.15f);
    EXPECT_FALSE(far->activeSelf());
}

TEST_F(CullingTest, AVehicleOnScreenStaysOnAtAnyDistance) {
    // SetUp left the body inactive, and the vehicle needs a renderer that is active to be seen on
    // screen.
    far->transform()->Find("Body")->gameObject()->SetActive(true);
    // The camera stands at the same height, 90 metres beyond the vehicle, and is turned to look
    // back at it. The vehicle is 900 from the officer, so only being on screen keeps it on.
    GameObject* cam = Make("Cam", {0, 30, 990});
    cam->transform()->set_rotation(Quaternion::Euler(0, 180, 0));
    cam->AddComponent<engine::Camera>();
    At(900);
    culling->Pass();
    EXPECT_TRUE(far->activeSelf());
}

TEST_F(CullingTest, OnlyWhatTheCullingSwitchedOffComesBackOn) {
    At(100);
    far->SetActive(false);  // parked away by the game itself
    culling->Pass();
    // In range, yet left off, because the culling did not switch it off. A pass that turned on
    // whatever is near would bring back vehicles the game had put away.
    EXPECT_FALSE(far->activeSelf());
    At(200);
    far->SetActive(true);  // and brought back by it: the culling sees it on and may take it
    culling->Pass();
    EXPECT_FALSE(far->activeSelf());
    At(100);
    culling->Pass();
    EXPECT_TRUE(far->activeSelf());
}

TEST_F(CullingTest, TheReferenceIsTheRiddenVehicleOrElseTheOfficer) {
    auto* gm = game::GameManager::instance.get();
    GameObject* ridden = GameObject::Find("Ridden");
    ridden->transform()->set_position({0, 0, 400});
    // Far is 100 from the ridden car but 300 from the officer, so its state tells which of the two
    // was measured from.
    At(300);
    gm->IsInsideVehicle = true;
    gm->CurrentVehiclePlayer.reset(ridden->GetComponent<game::VehiclePlayer>());
    culling->Pass();
    EXPECT_TRUE(far->activeSelf());  // 100 from the car
    EXPECT_TRUE(ridden->activeSelf());
    gm->CurrentVehiclePlayer.reset();  // inside flag left set, no vehicle: measured from the officer
    culling->Pass();
    EXPECT_FALSE(far->activeSelf());
    // Measured from the officer the former ride is 400 away, so it is culled like the other
    // vehicle.
    EXPECT_FALSE(ridden->activeSelf());
}

}  // namespace
}  // namespace gameplay_test
