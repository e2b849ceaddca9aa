// The character on foot: the two axes relative to the camera's heading, walking and running speeds
// with the animator's "Forward", the ground below, and walls that stop or deflect the walk.
#include <gtest/gtest.h>

#include "CarTestScene.h"
#include "engine/models/Animator.h"
#include "engine/math/Quaternion.h"
#include "packages/ThirdPersonCharacter.h"

namespace platform::worldtest {
namespace {

// Each test calls Build, which puts the officer at the origin with the camera turned 90 degrees.
// "Vertical" then means +x in the world, and a negative "Horizontal" means +z.
class ThirdPersonCharacterTest : public WorldScene {
protected:
    void Build(std::function<void()> extra = {}) {
        Boot([this, extra] {
            GameObject* cam = GameObject::Create("Camera");
            // The camera also looks 20 degrees down. Only its heading may steer the walk, or the
            // character would be pushed into the ground or slowed.
            cam->transform()->SetPositionAndRotation({0, 3, -5}, Quaternion::Euler(20, 90, 0));
            officer = GameObject::Create("Officer");
            animator = officer->AddComponent<Animator>();
            character = officer->AddComponent<ThirdPersonCharacter>();
            character->cameraTransform.reset(cam->transform());
            character->animator.reset(animator);
            // Extra objects are made inside the scene's loader, so walls and steps are there
            // before the character's first frame.
            if (extra) extra();
        });
        engine.StepFrame();
    }
    void TearDown() override {
        // Axes and the held shift key are static state and would carry over into the next test.
        Input::Reset();
        WorldScene::TearDown();
    }
    Vector3 At() const { return officer->transform()->position(); }

    GameObject* officer = nullptr;
    Animator* animator = nullptr;
    ThirdPersonCharacter* character = nullptr;
};

TEST_F(ThirdPersonCharacterTest, TheAxesWalkAndRunAlongTheCamerasHeading) {
    Build();
    Input::SetAxis("Vertical", 1.0f);  // the camera looks along +x
    engine.RunSeconds(1.0f);
    // Walking covers 2 units a second and sets "Forward" to 0.5; running covers 5.5 and sets it to
    // 1.
    EXPECT_NEAR(At().x, 2.0f, 0.1f);
    EXPECT_NEAR(At().z, 0.0f, 1e-3f);
    EXPECT_NEAR(At().y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0.5f);
    EXPECT_GT(Vector3::Dot(officer->transform()->forward(), Vector3::right()), 0.99f);

    Input::SetKey("shift", true);
    const float from = At().x;
    engine.RunSeconds(1.0f);
    EXPECT_NEAR(At().x - from, 5.5f, 0.15f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 1.0f);

    Input::SetAxis("Vertical", 0.0f);
    Input::SetAxis("Horizontal", -1.0f);  // the camera's left is +z
    const Vector3 before = At();
    engine.RunSeconds(0.5f);
    // Shift is still held, so half a second covers about 5.5 * 0.5 = 2.75 units.
    EXPECT_GT(At().z - before.z, 2.5f);
    Input::SetAxis("Horizontal", 0.0f);
    engine.StepFrame();
    EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0.0f);
}

TEST_F(ThirdPersonCharacterTest, AWallStopsAStraightWalkAndDeflectsASlantedOne) {
    Build([] {
        GameObject* wall = GameObject::Create("Wall");
        // The wall is 1 thick around x = 4, so its near face is at 3.5 and the character's centre
        // must stop a radius short of that.
        wall->transform()->set_position({4, 1.5f, 0});
        wall->AddComponent<BoxCollider>()->size = {1, 3, 40};
    });
    Input::SetAxis("Vertical", 1.0f);
    // Three seconds of free walking would reach x = 6, well past the wall.
    engine.RunSeconds(3.0f);
    EXPECT_LE(At().x, 3.5f - character->radius + 0.05f);
    EXPECT_GT(At().x, 2.9f);

    Input::SetAxis("Horizontal", -1.0f);  // into the wall and along it
    const float z = At().z;
    engine.RunSeconds(1.0f);
    EXPECT_LE(At().x, 3.5f - character->radius + 0.05f);
    // The part of the move into the wall is lost and the part along it remains. Even a diagonal
    // held to 2 units a second has about 1.41 of that along z.
    EXPECT_GT(At().z - z, 1.0f);
}

TEST_F(ThirdPersonCharacterTest, TheCharacterClimbsALowStepAndStaysOnTheGround) {
    Build([] {
        GameObject* kerb = GameObject::Create("Kerb");
        // The kerb runs from x = 2 to 4 with its top at 0.3.
        kerb->transform()->set_position({3, 0.15f, 0});
        kerb->AddComponent<BoxCollider>()->size = {2, 0.3f, 10};
    });
    Input::SetAxis("Vertical", 1.0f);
    // At 2 units a second this ends near x = 3.2, on top of the kerb; the next 1.5 seconds lead
    // past its far edge and back down to 0.
    engine.RunSeconds(1.6f);
    EXPECT_NEAR(At().y, 0.3f, 1e-3f);
    engine.RunSeconds(1.5f);
    EXPECT_GT(At().x, 5.0f);
    EXPECT_NEAR(At().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace platform::worldtest
