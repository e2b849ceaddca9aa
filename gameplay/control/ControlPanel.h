/*
 * Holds the bindings and the state that FixedUpdate turns into two events and a move vector. The
 * inline handlers just latch flags, so a button press takes effect at the next physics step, not
 * at once. Listeners subscribe to the events and may read MoveInput from inside them.
 */
#pragma once
// The helicopter HUD's input gatherer: on every physics step it collects the held keys, on-screen buttons
// and joystick directions as PressedKeyCode values and hands them to whoever listens (the controller).
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "gameplay/control/PressedKeyCode.h"

namespace engine {
class AudioSource;
}
namespace platform {
class Joystick;
}

namespace game {

class UIButtonState;

class ControlPanel final : public engine::Component {
    ENGINE_COMPONENT(ControlPanel)
public:
    using Keys = std::vector<PressedKeyCode>;

    engine::Ref<engine::AudioSource> MusicSound;
    std::string SpeedUp = "space";
    std::string SpeedDown = "c";
    std::string Forward = "w";
    std::string Back = "s";
    std::string Left = "a";
    std::string Right = "d";
    std::string TurnLeft = "q";
    std::string TurnRight = "e";
    std::string MusicOffOn = "m";
    engine::Ref<platform::Joystick> moveJoystick;
    // Each stays true from its Down handler until its Up handler runs.
    bool uiForward = false, uiBack = false, uiLeft = false, uiRight = false;
    bool uiSpeedUp = false, uiSpeedDown = false, uiTurnLeft = false, uiTurnRight = false;
    // The eight keys in PressedKeyCode order.
    std::vector<std::string> keyCodes;
    // Carries the full held list, not just new presses; a key held through two sources appears
    // twice.
    engine::Event<const Keys&> KeyPressed;
    // Not raised on steps where nothing was let go. A key listed twice before is listed twice
    // here.
    engine::Event<const Keys&> KeyReleased;
    // The last step's list, needed to work out releases.
    Keys previouslyPressedKeys;
    engine::Ref<UIButtonState> speedUpButton;
    engine::Ref<UIButtonState> speedDownButton;

    ControlPanel();
    // Length at most 1, with x to the right and y forward.
    engine::Vector2 MoveInput() const { return moveInput_; }

    void OnUIForwardDown() { uiForward = true; }
    void OnUIForwardUp() { uiForward = false; }
    void OnUIBackDown() { uiBack = true; }
    void OnUIBackUp() { uiBack = false; }
    void OnUILeftDown() { uiLeft = true; }
    void OnUILeftUp() { uiLeft = false; }
    void OnUIRightDown() { uiRight = true; }
    void OnUIRightUp() { uiRight = false; }
    void OnUITurnLeftDown() { uiTurnLeft = true; }
    void OnUITurnLeftUp() { uiTurnLeft = false; }
    void OnUITurnRightDown() { uiTurnRight = true; }
    void OnUITurnRightUp() { uiTurnRight = false; }
    void OnUISpeedUpDown();
    void OnUISpeedUpUp();
    void OnUISpeedDownDown();
    void OnUISpeedDownUp();

    void FixedUpdate() override;

private:
    engine::Vector2 moveInput_;
};

}  // namespace game
