/*
 * Keeps one shared snapshot of injected input and answers the game's queries from it. Setters
 * compare new state with what was held before to find presses and releases; EndFrame clears those
 * marks and ages the touches. Blocking masks the key, button, axis and touch queries but leaves
 * the snapshot intact, and mousePosition and RawTouches ignore it.
 */
#include "engine/ui/Input.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/math/Mathf.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {
struct State {
    std::set<std::string> held, down, up;
    std::map<std::string, float> axes;
    std::vector<Touch> touches;
    Vector3 mouse;
    bool mouseHeld = false, mouseDown = false;
    bool blocked = false;
};
State& S() {
    static State s;
    return s;
}
StaticReset g_reset([] { Input::Reset(); });
}  // namespace

bool Input::GetKey(const std::string& k) { return !S().blocked && S().held.count(k) > 0; }
bool Input::GetKeyDown(const std::string& k) { return !S().blocked && S().down.count(k) > 0; }
bool Input::GetKeyUp(const std::string& k) { return !S().blocked && S().up.count(k) > 0; }
float Input::GetAxis(const std::string& a) {
    if (S().blocked) return 0.0f;
    auto it = S().axes.find(a);
    return it == S().axes.end() ? 0.0f : it->second;
}
bool Input::GetMouseButton(int b) { return b == 0 && !S().blocked && S().mouseHeld; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && !S().blocked && S().mouseDown; }
int Input::touchCount() { return S().blocked ? 0 : static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
    // touchCount is 0 while blocked, so every index then gives a default Touch. Its phase is
    // Began, so bound the index by touchCount before trusting the result.
    if (i < 0 || i >= touchCount()) return Touch{};
    return S().touches[static_cast<size_t>(i)];
}
Vector3 Input::mousePosition() { return S().mouse; }
const std::vector<Touch>& Input::RawTouches() { return S().touches; }
void Input::SetBlocked(bool b) { S().blocked = b; }
bool Input::blocked() { return S().blocked; }

void Input::SetKey(const std::string& k, bool isDown) {
    auto& s = S();
    if (isDown) {
        // Repeating a press adds no new "down". A key pressed and released within one frame ends
        // up in both down and up, but not in held.
        if (!s.held.count(k)) s.down.insert(k);
        s.held.insert(k);
    } else {
        if (s.held.count(k)) s.up.insert(k);
        s.held.erase(k);
    }
}
void Input::SetAxis(const std::string& a, float v) { S().axes[a] = Mathf::Clamp(v, -1.0f, 1.0f); }
void Input::SetTouches(std::vector<Touch> t) { S().touches = std::move(t); }
void Input::SetMouse(Vector3 p, bool leftDown) {
    auto& s = S();
    // Must run before mouseHeld is overwritten, since the press is found by comparing with the old
    // state.
    s.mouseDown = leftDown && !s.mouseHeld;
    s.mouseHeld = leftDown;
    s.mouse = p;
}
void Input::EndFrame() {
    auto& s = S();
    s.down.clear();
    s.up.clear();
    s.mouseDown = false;
    // A touch that is not injected again rests as Stationary. Ended and cancelled ones stay
    // readable until this call, then go.
    for (auto& t : s.touches) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{0, 0};
    }
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
}
// Replacing the whole state also lifts a block.
void Input::Reset() { S() = State{}; }

}  // namespace engine
