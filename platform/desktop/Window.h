#pragma once
// The game's window: SDL owns it, its GL 3.3 core context, the event queue and the screen saver.
// Present() draws the engine's models as they stand; it never changes game state.
#include <functional>
#include <memory>
#include <string>

#include "desktop/AudioMixer.h"
#include "desktop/GlRenderer.h"
#include "desktop/InputBridge.h"
#include "desktop/SceneFrame.h"
#include "desktop/UiFrame.h"

struct SDL_Window;

namespace desktop {

class Window {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool vsync = true;
        std::string title = "City Patrol";
        std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        std::string audioDir;  // where clips named by the audio model are found as NAME.wav
    };
    // Null with the reason when no window or context can be had.
    static std::unique_ptr<Window> Open(const Options& options, std::string* why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains the event queue into the engine's input (once a frame, before the engine's frame).
    void Pump();
    // Draws the frame and shows it.
    void Present();
    // Draws the current frame again and writes it as a PNG.
    bool Screenshot(const std::string& path, std::string* why);

    bool closeRequested() const { return closeRequested_; }
    // The player left (false) or came back to (true) the window: focus and minimise.
    std::function<void(bool foreground)> onForeground;
    int drawCalls() const { return renderer_->drawCalls(); }
    // The window's size in its own coordinates (mouse events come in these).
    void windowSize(int* width, int* height) const;
    int pixelWidth() const { return pw_; }
    int pixelHeight() const { return ph_; }

    // The engine screen a window of this size shows: 1080 rows, as wide as the window's shape.
    static void FitScreen(int windowWidth, int windowHeight);

private:
    Window() = default;
    void Draw();
    void Resized();

    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_ = std::make_unique<GlRenderer>();
    InputBridge input_;
    AudioMixer audio_;
    SceneFrame scene_;
    UiFrame ui_;
    int pw_ = 0, ph_ = 0;
    bool closeRequested_ = false;
    bool foreground_ = true;
};

}  // namespace desktop
