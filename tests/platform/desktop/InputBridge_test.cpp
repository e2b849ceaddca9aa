// SDL's events as the engine's input: key names, the axes from keys and a controller, fingers as
// touches in screen pixels, and a script's own axis values left alone.
#include "desktop/InputBridge.h"

#include <gtest/gtest.h>

#include "engine/ui/Input.h"

namespace {

// Builds SDL events by hand, passes them to an InputBridge and reads the outcome back from
// engine::Input, so no window or device takes part. Handle takes in one event at a time, and the
// fixture's tests call Flush before they look at axes, keys or touches. engine::Input is static
// state that outlives a test, so the fixture resets it before and after each one.
SDL_Event Key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

// SDL gives a stick position as a signed 16-bit number, so 32767 is full travel one way and -32767
// full travel the other.
SDL_Event Stick(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

SDL_Event Button(Uint8 b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = b;
    return e;
}

class InputBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        // Touches are expected in the 1920 by 1080 space of the last two arguments: a finger at x
        // 0.25 lands at 480, not at 320.
        bridge_.SetViewport(1280, 720, 1920, 1080);
    }
    void TearDown() override { engine::Input::Reset(); }
    desktop::InputBridge bridge_;
};

// KeyName is static, so this needs neither the fixture nor a bridge.
TEST(InputBridgeKeys, SdlKeysHaveOurNames) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    } cases[] = {{SDLK_a, "a"},
                 {SDLK_7, "7"},
                 {SDLK_SPACE, "space"},
                 {SDLK_RETURN, "return"},
                 {SDLK_ESCAPE, "escape"},
                 {SDLK_PAGEUP, "pageup"},
                 {SDLK_PAGEDOWN, "pagedown"},
                 {SDLK_LEFT, "left"},
                 {SDLK_LSHIFT, "leftshift"},
                 {SDLK_RCTRL, "rightctrl"},
                 {SDLK_F5, "f5"}};
    for (const Case& c : cases) EXPECT_EQ(desktop::InputBridge::KeyName(c.key), c.name) << c.name;
}

TEST_F(InputBridgeTest, WasdAndArrowsAreTheAxesAndShiftIsHeldEitherSide) {
    bridge_.Handle(Key(SDLK_d, true));
    bridge_.Handle(Key(SDLK_UP, true));
    bridge_.Handle(Key(SDLK_RSHIFT, true));
    bridge_.Flush();
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 1.0f);
    EXPECT_TRUE(engine::Input::GetKey("shift"));
    EXPECT_TRUE(engine::Input::GetKey("rightshift"));
    bridge_.Handle(Key(SDLK_a, true));  // both ways at once: none
    // Left shift was never pressed, so letting go of the right one must also release the shared
    // "shift".
    bridge_.Handle(Key(SDLK_RSHIFT, false));
    bridge_.Flush();
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(engine::Input::GetKey("shift"));
}

TEST_F(InputBridgeTest, AControllersStickAndButtonsAreTheAxesAndKeys) {
    bridge_.Handle(Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    // SDL's stick Y grows downwards while "Vertical" grows upwards, so the bridge has to turn the
    // sign round.
    bridge_.Handle(Stick(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // stick up
    bridge_.Handle(Button(SDL_CONTROLLER_BUTTON_A, true));
    bridge_.Handle(Button(SDL_CONTROLLER_BUTTON_X, true));
    bridge_.Flush();
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 1.0f);
    EXPECT_TRUE(engine::Input::GetKey("space"));
    EXPECT_TRUE(engine::Input::GetKey("shift"));
    // Inside the dead zone the stick is at rest.
    bridge_.Handle(Stick(SDL_CONTROLLER_AXIS_LEFTX, 3000));
    // 3000 of 32767 is about 0.09 of full travel, and the axis must fall from 1 to exactly 0, not
    // to 0.09.
    bridge_.Flush();
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputBridgeTest, AnAxisNothingMovedIsLeftAsTheScriptSetIt) {
    bridge_.Flush();
    engine::Input::SetAxis("Vertical", 0.5f);
    // With no key or stick moved, this second Flush must not write a resting 0 over the 0.5.
    bridge_.Flush();
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 0.5f);
}

TEST_F(InputBridgeTest, FingersAreTouchesInScreenPixelsNumberedFromOne) {
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    // An arbitrary SDL id, to show that the bridge gives out its own number, 1.
    down.tfinger.fingerId = 77;
    down.tfinger.x = 0.25f;
    down.tfinger.y = 0.75f;  // from the top
    bridge_.Handle(down);
    bridge_.Flush();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    const engine::Touch t = engine::Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 1);
    EXPECT_EQ(t.phase, engine::TouchPhase::Began);
    EXPECT_NEAR(t.position.x, 480, 0.5f);
    // SDL measures y from the top and the engine from the bottom: (1 - 0.75) * 1080 = 270.
    EXPECT_NEAR(t.position.y, 270, 0.5f);
    // The copy keeps the finger id and y, so only x changes and the delta is (0.5 - 0.25) * 1920 =
    // 480.
    SDL_Event move = down;
    move.type = SDL_FINGERMOTION;
    move.tfinger.x = 0.5f;
    bridge_.Handle(move);
    bridge_.Flush();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_NEAR(engine::Input::GetTouch(0).deltaPosition.x, 480, 0.5f);
    SDL_Event up = move;
    up.type = SDL_FINGERUP;
    bridge_.Handle(up);
    bridge_.Flush();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    // The ended touch can still be read in its own frame; closing that frame and flushing again
    // must leave none.
    engine::Input::EndFrame();
    bridge_.Flush();
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

}  // namespace
