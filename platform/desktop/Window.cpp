#include "desktop/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "desktop/PngFile.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Input.h"

// Leak checks in sanitizer builds: D-Bus, which SDL opens while it looks for a display, keeps its
// connection for the life of the process by design.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace desktop {

void Window::FitScreen(int w, int h) {
    if (w <= 0 || h <= 0) return;
    engine::Screen::height = 1080;
    engine::Screen::width = static_cast<int>(std::lround(1080.0 * w / h));
}

std::unique_ptr<Window> Window::Open(const Options& o, std::string* why) {
    // The game keeps the screen awake while it runs.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // A touchscreen's fingers come as fingers, the mouse as the mouse: neither is doubled.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A window a person can see: X11 or Wayland (or what SDL_VIDEODRIVER names), never an offscreen
    // stand-in that SDL would otherwise fall back to when the display does not answer.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool video = false;
    std::string tried;
    for (const char* driver : {asked, "x11", "wayland"}) {
        if (!driver || !*driver || (driver != asked && asked && *asked)) continue;
        if (SDL_VideoInit(driver) == 0) {
            video = true;
            break;
        }
        tried += std::string(tried.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
    }
    if (!video) {
        *why = "no display to open a window on (" + tried + ")";
        SDL_Quit();
        return nullptr;
    }
    // Controllers once there is a window to play in.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        SDL_Log("citypatrol: no game controllers: %s", SDL_GetError());
    SDL_DisableScreenSaver();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    std::unique_ptr<Window> w(new Window());
    w->window_ =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        *why = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->gl_ = SDL_GL_CreateContext(w->window_);
    if (!w->gl_) {
        *why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    if (!w->renderer_->Init(o.fontPath, why)) return nullptr;
    std::string audioWhy;
    if (!w->audio_.Open(o.audioDir, &audioWhy)) SDL_Log("citypatrol: no sound: %s", audioWhy.c_str());
    w->Resized();
    return w;
}

Window::~Window() {
    audio_.Close();
    // The renderer's GL objects go while the context is still current.
    renderer_.reset();
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void Window::windowSize(int* w, int* h) const { SDL_GetWindowSize(window_, w, h); }

void Window::Resized() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &pw_, &ph_);
    FitScreen(ww, wh);
    input_.SetViewport(ww, wh, engine::Screen::width, engine::Screen::height);
}

void Window::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            closeRequested_ = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            const auto ev = e.window.event;
            if (ev == SDL_WINDOWEVENT_SIZE_CHANGED) Resized();
            if (ev == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            bool fg = foreground_;
            if (ev == SDL_WINDOWEVENT_MINIMIZED || ev == SDL_WINDOWEVENT_FOCUS_LOST) fg = false;
            if (ev == SDL_WINDOWEVENT_RESTORED || ev == SDL_WINDOWEVENT_FOCUS_GAINED) fg = true;
            if (fg != foreground_) {
                foreground_ = fg;
                if (onForeground) onForeground(fg);
            }
            continue;
        }
        input_.Handle(e);
    }
    input_.Flush();
}

void Window::Draw() {
    const engine::Selectable* pressed = nullptr;
    if (input_.touching())
        if (engine::GameObject* hit = engine::HitTest(input_.lastPoint())) pressed = engine::PressTarget(hit);
    CollectScene(scene_, ph_ > 0 ? static_cast<float>(pw_) / static_cast<float>(ph_) : 1.0f);
    CollectUi(ui_, pressed);
    renderer_->Draw(scene_, ui_, pw_, ph_, engine::Screen::width, engine::Screen::height);
}

void Window::Present() {
    Draw();
    SDL_GL_SwapWindow(window_);
    audio_.Update();
}

bool Window::Screenshot(const std::string& path, std::string* why) {
    Draw();
    glFinish();
    std::vector<unsigned char> rgba(static_cast<size_t>(pw_) * static_cast<size_t>(ph_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pw_, ph_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return WritePng(path, pw_, ph_, rgba, true, why);
}

}  // namespace desktop
