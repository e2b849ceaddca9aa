/*
 * Folds SDL events into held state as they arrive and passes that state on when Flush runs. Mouse
 * and fingers share one path: Handle picks a touch id, then Press, Move and Release edit the entry
 * in touches_, which Flush reports and ages. Key changes do not wait: Key calls engine::Input
 * straight from Handle, and keys_ then also feeds the axes in Flush. Flush must run after the
 * frame's events, since it decides when a touch ends and resets its movement.
 */
#include "desktop/InputBridge.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace desktop {
namespace {

// A cut, not a rescale: 0.19 becomes 0, while 0.25 stays 0.25, so the value jumps at the edge of
// the dead zone.
float Dead(float v) { return std::fabs(v) < 0.2f ? 0.0f : v; }
// The clamp matters at the negative end, where -32768 / 32767 falls just below -1.
float Axis(Sint16 raw) { return Dead(std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f)); }

// Controller buttons as the keys the game reads.
const char* ButtonKey(Uint8 b) {
    // These names must be spelled as KeyName spells them, because Key and Flush look both up in
    // the same keys_ map. That is how the d-pad drives the axes: its "up" is the keyboard's "up".
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return "space";
        case SDL_CONTROLLER_BUTTON_B:
            return "e";
        case SDL_CONTROLLER_BUTTON_X:
            return "leftshift";
        case SDL_CONTROLLER_BUTTON_Y:
            return "c";
        case SDL_CONTROLLER_BUTTON_START:
            return "escape";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "tab";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "pagedown";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "pageup";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "right";
        default:
            return nullptr;
    }
}

}  // namespace

std::string InputBridge::KeyName(SDL_Keycode key) {
    const char* raw = SDL_GetKeyName(key);
    if (!raw || !*raw) return {};
    std::string out;
    // Dropping spaces and case turns "Left Shift" into "leftshift". The cast to unsigned char is
    // needed because tolower is undefined for negative char values.
    for (const char* c = raw; *c; ++c)
        if (*c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    if (out == "enter") out = "return";
    return out;
}

void InputBridge::SetViewport(int ww, int wh, int sw, int sh) {
    // A window size of zero or less leaves the scale at 1 instead of dividing by zero.
    sx_ = ww > 0 ? static_cast<float>(sw) / static_cast<float>(ww) : 1.0f;
    sy_ = wh > 0 ? static_cast<float>(sh) / static_cast<float>(wh) : 1.0f;
    windowWidth_ = ww;
    windowHeight_ = wh;
}

// Fingers come in as fractions of the window.
engine::Vector2 InputBridge::FingerPoint(const SDL_TouchFingerEvent& f) const {
    return ToScreen(f.x * static_cast<float>(windowWidth_), f.y * static_cast<float>(windowHeight_));
}

engine::Vector2 InputBridge::ToScreen(float x, float y) const {
    // SDL counts y from the top, so it is flipped in window units before scaling. With an 800x600
    // window on a 1600x1200 screen, y = 100 becomes (600 - 100) * 2 = 1000.
    return {x * sx_, (static_cast<float>(windowHeight_) - y) * sy_};
}

void InputBridge::Press(int id, engine::Vector2 p) {
    Finger f;
    f.touch.fingerId = id;
    f.touch.position = p;
    f.touch.phase = engine::TouchPhase::Began;
    // Replaces whatever entry the id had, so the new touch starts with fresh set and released
    // clear.
    touches_[id] = f;
    last_ = p;
}

void InputBridge::Move(int id, engine::Vector2 p) {
    auto it = touches_.find(id);
    // A released touch waits for Flush with its final position, so later moves must not alter it.
    if (it == touches_.end() || it->second.released) return;
    engine::Touch& t = it->second.touch;
    // Deltas add up between flushes: moves from 10 to 13 to 18 report 3 + 5 = 8.
    t.deltaPosition = t.deltaPosition + (p - t.position);
    t.position = p;
    // A touch that moves in the frame it began still has to be reported as Began, or the engine
    // would miss its start.
    if (t.phase != engine::TouchPhase::Began) t.phase = engine::TouchPhase::Moved;
    last_ = p;
}

void InputBridge::Release(int id) {
    auto it = touches_.find(id);
    // Marks the entry and leaves it in the map, because Flush still has to report the Ended phase.
    if (it != touches_.end()) it->second.released = true;
}

void InputBridge::Key(const std::string& name, bool down) {
    if (name.empty()) return;
    bool& held = keys_[name];
    // Drops repeats of the same state. A new entry starts as false, so an up event for a key never
    // seen down is dropped too.
    if (held == down) return;
    held = down;
    engine::Input::SetKey(name, down);
    // "shift" is held while either side is: letting go of the left key with the right one still
    // down keeps it true.
    if (name == "leftshift" || name == "rightshift")
        engine::Input::SetKey("shift", keys_["leftshift"] || keys_["rightshift"]);
}

void InputBridge::OpenController(int index) {
    // One controller is used at a time; another is ignored while controller_ is set.
    if (controller_ || !SDL_IsGameController(index)) return;
    controller_ = SDL_GameControllerOpen(index);
}

void InputBridge::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also send mouse events made from touches. Fingers are handled below, so
            // those copies are skipped here to avoid a second touch under id 0.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                Press(0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            last_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (mouseDown_) Move(0, last_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                // Move has to come before Release, which makes the touch ignore further positions.
                Move(0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                Release(0);
            }
            break;
        case SDL_FINGERDOWN: {
            // Takes the lowest free id from 1 up, as 0 belongs to the mouse. If 1 and 2 are down
            // and 1 lifts, the next finger gets 1 again.
            int id = 1;
            while (std::any_of(fingerIds_.begin(), fingerIds_.end(), [&](auto& p) { return p.second == id; }))
                ++id;
            fingerIds_[e.tfinger.fingerId] = id;
            Press(id, FingerPoint(e.tfinger));
            break;
        }
        case SDL_FINGERMOTION:
            if (auto it = fingerIds_.find(e.tfinger.fingerId); it != fingerIds_.end())
                Move(it->second, FingerPoint(e.tfinger));
            break;
        case SDL_FINGERUP:
            if (auto it = fingerIds_.find(e.tfinger.fingerId); it != fingerIds_.end()) {
                Move(it->second, FingerPoint(e.tfinger));
                Release(it->second);
                fingerIds_.erase(it);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat) Key(KeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                stickX_ = stickY_ = triggers_ = 0;
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    stickX_ = Axis(e.caxis.value);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // SDL's stick y grows downwards; the engine's Vertical is positive for up.
                    stickY_ = -Axis(e.caxis.value);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: {
                    // The event carries one trigger's value, so both are read afresh for the
                    // difference: right 1.0 and left 0.25 give 0.75.
                    const float r =
                        Axis(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
                    const float l =
                        Axis(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
                    triggers_ = r - l;
                    break;
                }
                default:
                    break;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* k = ButtonKey(e.cbutton.button)) Key(k, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

void InputBridge::Flush() {
    auto held = [&](const char* k) {
        auto it = keys_.find(k);
        return it != keys_.end() && it->second;
    };
    float h = (held("d") || held("right") ? 1.0f : 0.0f) - (held("a") || held("left") ? 1.0f : 0.0f);
    float v = (held("w") || held("up") ? 1.0f : 0.0f) - (held("s") || held("down") ? 1.0f : 0.0f);
    // Keys win over the stick. Opposite keys cancel to 0, which lets the stick through as well.
    if (h == 0) h = stickX_;
    // The stronger of triggers and stick wins, the stick on a tie: triggers 0.6 against stick -0.4
    // gives 0.6.
    if (v == 0) v = std::fabs(triggers_) > std::fabs(stickY_) ? triggers_ : stickY_;
    // Only a change is handed on, so a script's own axis values are left alone.
    if (h != sentH_) engine::Input::SetAxis("Horizontal", sentH_ = h);
    if (v != sentV_) engine::Input::SetAxis("Vertical", sentV_ = v);

    // With no touches, SetTouches is not called at all, so an empty list never replaces touches
    // set elsewhere.
    if (touches_.empty()) return;
    std::vector<engine::Touch> out;
    for (auto& [id, f] : touches_) {
        engine::Touch t = f.touch;
        // A press and release between two flushes goes out as Began now and as Ended on the next
        // flush, so a quick tap keeps both phases.
        if (f.released && !f.fresh) t.phase = engine::TouchPhase::Ended;
        out.push_back(t);
    }
    engine::Input::SetTouches(std::move(out));
    for (auto it = touches_.begin(); it != touches_.end();) {
        Finger& f = it->second;
        // The same test as above, so an entry is erased exactly when its Ended has just been
        // handed on. It must run before fresh is cleared below.
        if (f.released && !f.fresh) {
            it = touches_.erase(it);
            continue;
        }
        f.fresh = false;
        // Until another Move arrives, the next flush reports the touch as resting with no
        // movement.
        f.touch.phase = engine::TouchPhase::Stationary;
        f.touch.deltaPosition = engine::Vector2{0, 0};
        ++it;
    }
}

}  // namespace desktop
