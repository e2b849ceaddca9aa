/*
 * Merges the keyboard, the on-screen buttons and an optional joystick into one list of held keys
 * and one move vector per physics step. The button handlers set or clear flags between steps.
 * FixedUpdate reads them, sets the vector, announces the held list, and then announces what was
 * let go by comparing with the previous step's list. The list is a union of the sources, while the
 * vector comes from one of them: the joystick if there is one, otherwise the keyboard.
 */
#include "gameplay/control/ControlPanel.h"

#include <algorithm>

#include "engine/models/Audio.h"
#include "engine/ui/Input.h"
#include "gameplay/control/UIButtonState.h"
#include "packages/Joystick.h"

namespace game {

using engine::Input;
using engine::Vector2;
using K = PressedKeyCode;

void ControlPanel::Reflect(engine::TypeBuilder<ControlPanel>& t) {
    t.Field("MusicSound", &ControlPanel::MusicSound)
        .Field("SpeedUp", &ControlPanel::SpeedUp)
        .Field("SpeedDown", &ControlPanel::SpeedDown)
        .Field("Forward", &ControlPanel::Forward)
        .Field("Back", &ControlPanel::Back)
        .Field("Left", &ControlPanel::Left)
        .Field("Right", &ControlPanel::Right)
        .Field("TurnLeft", &ControlPanel::TurnLeft)
        .Field("TurnRight", &ControlPanel::TurnRight)
        .Field("MusicOffOn", &ControlPanel::MusicOffOn)
        .Field("moveJoystick", &ControlPanel::moveJoystick)
        .Field("uiForward", &ControlPanel::uiForward)
        .Field("uiBack", &ControlPanel::uiBack)
        .Field("uiLeft", &ControlPanel::uiLeft)
        .Field("uiRight", &ControlPanel::uiRight)
        .Field("uiSpeedUp", &ControlPanel::uiSpeedUp)
        .Field("uiSpeedDown", &ControlPanel::uiSpeedDown)
        .Field("uiTurnLeft", &ControlPanel::uiTurnLeft)
        .Field("uiTurnRight", &ControlPanel::uiTurnRight)
        .Field("speedUpButton", &ControlPanel::speedUpButton)
        .Field("speedDownButton", &ControlPanel::speedDownButton)
        .Method("OnUIForwardDown", &ControlPanel::OnUIForwardDown)
        .Method("OnUIForwardUp", &ControlPanel::OnUIForwardUp)
        .Method("OnUIBackDown", &ControlPanel::OnUIBackDown)
        .Method("OnUIBackUp", &ControlPanel::OnUIBackUp)
        .Method("OnUILeftDown", &ControlPanel::OnUILeftDown)
        .Method("OnUILeftUp", &ControlPanel::OnUILeftUp)
        .Method("OnUIRightDown", &ControlPanel::OnUIRightDown)
        .Method("OnUIRightUp", &ControlPanel::OnUIRightUp)
        .Method("OnUITurnLeftDown", &ControlPanel::OnUITurnLeftDown)
        .Method("OnUITurnLeftUp", &ControlPanel::OnUITurnLeftUp)
        .Method("OnUITurnRightDown", &ControlPanel::OnUITurnRightDown)
        .Method("OnUITurnRightUp", &ControlPanel::OnUITurnRightUp)
        .Method("OnUISpeedUpDown", &ControlPanel::OnUISpeedUpDown)
        .Method("OnUISpeedUpUp", &ControlPanel::OnUISpeedUpUp)
        .Method("OnUISpeedDownDown", &ControlPanel::OnUISpeedDownDown)
        .Method("OnUISpeedDownUp", &ControlPanel::OnUISpeedDownUp);
}
ENGINE_REGISTER_COMPONENT(ControlPanel);

// Copies the default bindings, which works because the strings are declared before keyCodes and so
// are already initialised. Later changes to a binding do not reach this copy.
ControlPanel::ControlPanel()
    : keyCodes{SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight} {}

// The flag is what FixedUpdate reads; the button widget is told as well, if one is set.
void ControlPanel::OnUISpeedUpDown() {
    uiSpeedUp = true;
    if (UIButtonState* b = speedUpButton.get()) b->SetPressed(true);
}
void ControlPanel::OnUISpeedUpUp() {
    uiSpeedUp = false;
    if (UIButtonState* b = speedUpButton.get()) b->SetPressed(false);
}
void ControlPanel::OnUISpeedDownDown() {
    uiSpeedDown = true;
    if (UIButtonState* b = speedDownButton.get()) b->SetPressed(true);
}
void ControlPanel::OnUISpeedDownUp() {
    uiSpeedDown = false;
    if (UIButtonState* b = speedDownButton.get()) b->SetPressed(false);
}

void ControlPanel::FixedUpdate() {
    Keys keys;
    float v = 0.0f, h = 0.0f;
    // Opposite keys cancel in the vector but both stay in the list: with Forward and Back held, v
    // goes to 1 and then to 0.
    if (Input::GetKey(Forward)) {
        keys.push_back(K::ForwardPressed);
        v = 1.0f;
    }
    if (Input::GetKey(Back)) {
        keys.push_back(K::BackPressed);
        v -= 1.0f;
    }
    if (Input::GetKey(Left)) {
        keys.push_back(K::LeftPressed);
        h = -1.0f;
    }
    if (Input::GetKey(Right)) {
        keys.push_back(K::RightPressed);
        h += 1.0f;
    }
    if (Input::GetKey(SpeedUp)) keys.push_back(K::SpeedUpPressed);
    if (Input::GetKey(SpeedDown)) keys.push_back(K::SpeedDownPressed);
    if (Input::GetKey(TurnLeft)) keys.push_back(K::TurnLeftPressed);
    if (Input::GetKey(TurnRight)) keys.push_back(K::TurnRightPressed);

    const std::pair<bool, K> buttons[] = {
        {uiForward, K::ForwardPressed},   {uiBack, K::BackPressed},
        {uiLeft, K::LeftPressed},         {uiRight, K::RightPressed},
        {uiSpeedUp, K::SpeedUpPressed},   {uiSpeedDown, K::SpeedDownPressed},
        {uiTurnLeft, K::TurnLeftPressed}, {uiTurnRight, K::TurnRightPressed}};
    for (const auto& [held, key] : buttons)
        if (held) keys.push_back(key);

    // Past half travel a direction also counts as a held key, while the vector keeps the exact
    // values: x 0.4 with y 0.9 lists Forward only. The stick replaces the keyboard vector even
    // when it rests at zero.
    if (const platform::Joystick* stick = moveJoystick.get()) {
        const float x = stick->Horizontal(), y = stick->Vertical();
        if (y > 0.5f) keys.push_back(K::ForwardPressed);
        if (y < -0.5f) keys.push_back(K::BackPressed);
        if (x < -0.5f) keys.push_back(K::LeftPressed);
        if (x > 0.5f) keys.push_back(K::RightPressed);
        moveInput_ = Vector2(x, y);
    } else {
        moveInput_ = Vector2(h, v);
    }
    // Caps the length so that diagonals are no stronger: (1, 1) has length 1.41 and becomes about
    // (0.71, 0.71). Shorter input keeps its size.
    if (moveInput_.magnitude() > 1.0f) moveInput_ = moveInput_.normalized();

    // Sent on every step, even with an empty list, and after moveInput_ is set, so a listener that
    // calls MoveInput gets this step's value.
    KeyPressed.Invoke(keys);

    // A key counts as released only when no source holds it any more, so changing from key to
    // button between two steps sends nothing. This must run before the old list is overwritten.
    Keys released;
    for (K k : previouslyPressedKeys)
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) released.push_back(k);
    if (!released.empty()) KeyReleased.Invoke(released);
    previouslyPressedKeys = std::move(keys);

    // The key acts while held, but once the volume is 1 the test fails, so Play is not called
    // again on the next steps.
    if (Input::GetKey(MusicOffOn))
        if (engine::AudioSource* music = MusicSound.get(); music && music->volume < 1.0f) {
            music->volume = 1.0f;
            music->Play();
        }
}

}  // namespace game
