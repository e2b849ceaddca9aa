#pragma once
// Injected input: keys, axes and touches, fed by the desktop front end or the runner's script.
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKey(const std::string& key);
    static bool GetKeyDown(const std::string& key);
    static bool GetKeyUp(const std::string& key);
    static float GetAxis(const std::string& axis);
    static float GetAxisRaw(const std::string& axis) { return GetAxis(axis); }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static int touchCount();
    static Touch GetTouch(int index);
    static Vector3 mousePosition();
    static inline Vector3 acceleration{0, 0, -1};

    // Injection.
    static void SetKey(const std::string& key, bool down);
    static void SetAxis(const std::string& axis, float value);
    static void SetTouches(std::vector<Touch> touches);
    static void SetMouse(Vector3 position, bool leftDown);
    // While blocked (a full-screen ad holds the screen) the game reads every key, button, axis and
    // touch as released; the engine's touch path still presses what lies on top.
    static void SetBlocked(bool blocked);
    static bool blocked();
    // The injected touches as the screen sees them, for the engine's touch path.
    static const std::vector<Touch>& RawTouches();
    // Called by the engine after each frame: "down" and "up" last one frame.
    static void EndFrame();
    static void Reset();
};

}  // namespace engine
