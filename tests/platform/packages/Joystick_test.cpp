// The on-screen joystick stand-in: a finger inside its rectangle deflects it, lifting re-centres it, a
// finger outside never moves it, and without a finger it reads its two axes.
#include "packages/Joystick.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"

namespace platform {
namespace {

using engine::TouchPhase;

// Boots one joystick under a canvas at 0.02 s a frame. The scene's loader sets `stick`, so it is
// valid only once Boot has succeeded.
class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Options o;
        o.frameTime = 0.02f;
        engine_ = std::make_unique<engine::Engine>(std::move(o));
        engine::SceneManager::SetBuildList({{"Stick", [this](engine::Scene&, std::string*) {
                                                 auto* canvas = engine::GameObject::Create("Canvas");
                                                 canvas->AddComponent<engine::Canvas>();
                                                 auto* go = engine::GameObject::Create("Stick");
                                                 go->transform()->SetParent(canvas->transform(), false);
                                                 auto* rect = go->AddComponent<engine::RectTransform>();
                                                 // With both anchors and the pivot at the corner,
                                                 // anchoredPosition is the rectangle's lower-left
                                                 // corner, so it spans 100 to 300 on both axes.
                                                 rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
                                                 rect->anchoredPosition = {100, 100};
                                                 rect->sizeDelta = {200, 200};  // centre (200, 200)
                                                 stick = go->AddComponent<Joystick>();
                                                 return true;
                                             }}});
        ASSERT_TRUE(engine_->Boot(0));
    }
    // Input is static and outlives the engine; a finger or axis left set would leak into the next
    // test.
    void TearDown() override { engine::Input::Reset(); }
    // Every touch carries the same finger id, so successive calls read as one finger going through
    // its phases. The frame is stepped here so that the stick has seen the touch on return.
    void Touch(engine::Vector2 at, TouchPhase phase) {
        engine::Input::SetTouches({engine::Touch{3, at, {}, phase}});
        engine_->StepFrame();
    }

    std::unique_ptr<engine::Engine> engine_;
    Joystick* stick = nullptr;
};

TEST_F(JoystickTest, AFingerInsideDeflectsItAndLiftingRecentresIt) {
    Touch({200, 200}, TouchPhase::Began);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.0f);
    // Deflection is the offset from the centre over half the size: (250 - 200) / 100 = 0.5 across
    // and (100 - 200) / 100 = -1 up.
    Touch({250, 100}, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), -1.0f);
    Touch({600, 600}, TouchPhase::Moved);  // dragged out of the rectangle: held at full deflection
    // The raw offset is (600 - 200) / 100 = 4 on both axes. Each axis is clamped by itself, so a
    // corner gives (1, 1) and not a vector of length one.
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f);
    Touch({600, 600}, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
}

TEST_F(JoystickTest, AFingerThatBeginsOutsideNeverMovesIt) {
    Touch({600, 600}, TouchPhase::Began);
    Touch({200, 200}, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
}

TEST_F(JoystickTest, WithoutAFingerItReadsItsAxesClampedToOne) {
    // No touch is set, so the axes are what counts: -0.4 is in range and passes unchanged, 3.0 is
    // cut to 1.
    engine::Input::SetAxis(Joystick::kHorizontalAxis, -0.4f);
    engine::Input::SetAxis(Joystick::kVerticalAxis, 3.0f);
    engine_->StepFrame();
    EXPECT_FLOAT_EQ(stick->Horizontal(), -0.4f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f);
}

}  // namespace
}  // namespace platform
