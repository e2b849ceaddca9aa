#pragma once
// Turns SDL's events into the engine's input, the same the script injects: the mouse and each finger
// as touches in screen pixels (origin bottom left), keys by our names, the keyboard's arrows and
// WASD and a game controller's stick and triggers as the "Horizontal" and "Vertical" axes.
#include <SDL2/SDL.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/Input.h"

namespace desktop {

class InputBridge {
public:
    // The window's size in its own coordinates, and the engine screen it maps onto.
    void SetViewport(int windowWidth, int windowHeight, int screenWidth, int screenHeight);
    void Handle(const SDL_Event& e);
    // Once a frame, after the events: hands the touches, changed keys and axes to the engine.
    void Flush();
    // Our key name for an SDL key ("a", "space", "leftshift", "pageup"); empty when we have none.
    static std::string KeyName(SDL_Keycode key);
    bool touching() const { return !touches_.empty(); }
    engine::Vector2 lastPoint() const { return last_; }

private:
    struct Finger {
        engine::Touch touch;
        bool released = false;
        bool fresh = true;  // began since the last flush: its end waits one frame
    };
    engine::Vector2 ToScreen(float windowX, float windowY) const;
    engine::Vector2 FingerPoint(const SDL_TouchFingerEvent& f) const;
    void Press(int id, engine::Vector2 p);
    void Move(int id, engine::Vector2 p);
    void Release(int id);
    void Key(const std::string& name, bool down);
    void OpenController(int index);

    float sx_ = 1, sy_ = 1;
    int windowWidth_ = 1, windowHeight_ = 1;
    std::map<int, Finger> touches_;
    std::map<std::string, bool> keys_;
    std::map<SDL_FingerID, int> fingerIds_;
    float stickX_ = 0, stickY_ = 0, triggers_ = 0;
    float sentH_ = 0, sentV_ = 0;
    engine::Vector2 last_;
    bool mouseDown_ = false;
    SDL_GameController* controller_ = nullptr;
};

}  // namespace desktop
