// The rider: the crash probe's threshold and direction, the ragdoll, the rest time and the re-seat, and
// the animator's parameters.
#include "gameplay/control/BikeAnimation.h"

#include <gtest/gtest.h>

#include "engine/models/Animator.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/control/BikeControl.h"
#include "physics/CapsuleCollider.h"

namespace gameplay_test {
namespace {

// Tests how the rider leaves and regains his seat, using a bike that stands still at the origin
// with a wall in front of its probe. The scene is wired inside Load's callback, before any
// component wakes, and one frame is then run. BikeControl stays disabled, so the tests write its
// speed, steering, gear and ground flag by hand and step frames to see how BikeAnimation answers.
// Results are read from the crash flag, the rider's parent, his body and collider, and the
// animator's parameters.
class BikeAnimationTest : public SceneTest {
protected:
    void SetUp() override {
        Load([this] {
            wall = Make("Wall", {0, 0.5f, 1.3f});
            // The box is 0.2 deep around z = 1.3, so its near face is at 1.2, which is 0.7 ahead
            // of the probe at z = 0.5.
            Box(wall, {4, 1, 0.2f}, false);
            trigger = Make("Zone", {0, 0.5f, 1.1f});
            Box(trigger, {4, 1, 0.2f}, true);
            // The zone's near face, at z = 1.0, is closer to the probe than the wall, so it stays
            // off until the test that needs it.
            trigger->SetActive(false);
            GameObject* bikeObj = Make("Bike", {0, 0, 0});
            body = KinematicBody(bikeObj);
            bike = bikeObj->AddComponent<game::BikeControl>();
            // If it ran, the riding model could overwrite the values the tests set.
            bike->set_enabled(false);
            mainBody = Make("MainBody", {}, "Untagged", bikeObj)->transform();
            bike->bikeSetting.MainBody.reset(mainBody);
            probe = Make("EventPoint", {0, 0.5f, 0.5f}, "Untagged", bikeObj)->transform();
            GameObject* riderObj = Make("Rider", {0, 0.6f, 0}, "Untagged", mainBody->gameObject());
            animator = riderObj->AddComponent<engine::Animator>();
            riderBody = riderObj->AddComponent<engine::Rigidbody>();
            riderBody->isKinematic = true;
            riderCollider = riderObj->AddComponent<engine::CapsuleCollider>();
            anim = riderObj->AddComponent<game::BikeAnimation>();
            anim->myBike.reset(bikeObj->transform());
            anim->player.reset(riderObj->transform());
            anim->eventPoint.reset(probe);
        });
        engine_.StepFrame();
    }

    // These stay null until Load's callback has filled them in SetUp.
    GameObject* wall = nullptr;
    GameObject* trigger = nullptr;
    engine::Rigidbody* body = nullptr;
    game::BikeControl* bike = nullptr;
    engine::Transform* mainBody = nullptr;
    engine::Transform* probe = nullptr;
    engine::Animator* animator = nullptr;
    engine::Rigidbody* riderBody = nullptr;
    engine::CapsuleCollider* riderCollider = nullptr;
    game::BikeAnimation* anim = nullptr;
};

TEST_F(BikeAnimationTest, RidingKeepsTheRiderSeatedWithTheRagdollOff) {
    EXPECT_EQ(anim->transform()->parent(), mainBody);
    EXPECT_TRUE(riderBody->isKinematic);
    EXPECT_FALSE(riderCollider->enabled());
    EXPECT_TRUE(animator->enabled());
}

TEST_F(BikeAnimationTest, AHeadOnHitAtExactly50KeepsTheRiderAndAbove50ThrowsHimOff) {
    bike->speed = 50.0f;
    engine_.StepFrame();
    EXPECT_FALSE(bike->crash);
    // Just over the limit is enough, so the comparison is strict: 50 keeps the rider on and 50.01
    // does not.
    bike->speed = 50.01f;
    engine_.StepFrame();
    EXPECT_TRUE(bike->crash);
    EXPECT_EQ(anim->transform()->parent(), nullptr);
    EXPECT_FALSE(riderBody->isKinematic);
    EXPECT_TRUE(riderCollider->enabled());
    EXPECT_FALSE(animator->enabled());
    // The tolerance is one 0.02 s frame, which allows for a countdown that already began in the
    // crash frame.
    EXPECT_NEAR(anim->timer, 5.0f, 0.02f);
}

TEST_F(BikeAnimationTest, AfterTheRestTimeTheRiderIsSeatedAgainAndTheBikeStandsUp) {
    bike->speed = 60.0f;
    engine_.StepFrame();
    ASSERT_TRUE(bike->crash);
    wall->SetActive(false);  // nothing more to hit
    // The two runs bracket the 5 second rest: at 4.9 s the rider is still down, and at 5.1 s he is
    // back.
    engine_.RunSeconds(4.9f);
    EXPECT_TRUE(bike->crash);
    engine_.RunSeconds(0.2f);
    EXPECT_FALSE(bike->crash);
    EXPECT_EQ(anim->transform()->parent(), mainBody);
    // 0.6 is the height at which the fixture placed him, so he returns to his old seat and not to
    // where he fell.
    EXPECT_NEAR(anim->transform()->localPosition().y, 0.6f, 1e-5f);
    EXPECT_TRUE(animator->enabled());
}

TEST_F(BikeAnimationTest, TheProbeIgnoresTriggersAndPointsDownInTheAir) {
    wall->SetActive(false);
    trigger->SetActive(true);
    bike->speed = 80.0f;
    engine_.StepFrame();
    EXPECT_FALSE(bike->crash) << "a trigger is not an obstacle";
    trigger->SetActive(false);
    // In the air the probe dips 0.25 per unit forward: a low kerb 0.2 below the probe, 0.8 ahead, is hit.
    GameObject* kerb = Make("Kerb", {0, 0.25f, 1.3f});
    // The kerb's top is at y = 0.3. Level from y = 0.5 the probe passes over it; dipping 0.25 per
    // unit it is at 0.325 at the near face, 0.7 ahead, and meets the top at 0.8 ahead.
    Box(kerb, {4, 0.1f, 0.2f}, false);
    engine_.StepFrame();
    EXPECT_FALSE(bike->crash) << "on the ground the probe looks straight ahead, over the kerb";
    bike->grounded = false;
    engine_.StepFrame();
    EXPECT_TRUE(bike->crash);
}

TEST_F(BikeAnimationTest, TheAnimatorShowsSpeedSteeringAndAGroundFlagThatLingers) {
    wall->SetActive(false);
    bike->speed = 60.0f;
    bike->steer = 0.7f;
    engine_.StepFrame();
    EXPECT_FLOAT_EQ(animator->GetFloat("right"), 0.7f);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 60.0f);
    // The steering input is still 0.7, yet at this lower speed "right" fades toward 0: one 0.02 s
    // frame at 10 a second takes off 0.2, leaving 0.5.
    bike->speed = 30.0f;
    engine_.StepFrame();
    EXPECT_NEAR(animator->GetFloat("right"), 0.7f - 0.2f, 1e-5f);  // back toward 0 at 10 a second
    bike->grounded = false;
    // The flag outlives the loss of ground: still true after 0.18 s in the air and false by 0.22
    // s.
    engine_.RunSeconds(0.18f);
    EXPECT_TRUE(animator->GetBool("grounded"));
    engine_.RunSeconds(0.04f);
    EXPECT_FALSE(animator->GetBool("grounded"));
    // Gear 0 together with Backward turns the sign, so a speed of 30 is shown to the animator as
    // -30.
    bike->currentGear = 0;
    bike->Backward = true;
    engine_.StepFrame();
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), -30.0f);
}

}  // namespace
}  // namespace gameplay_test
