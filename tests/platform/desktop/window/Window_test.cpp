// The window under a display (Xvfb with Mesa's software GL in CI): what the screenshot shows agrees with
// the models, and the mouse reaches the game as the same touches a script gives.
#include "desktop/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "desktop/PngFile.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/models/Audio.h"
#include "engine/models/Camera.h"
#include "engine/models/Renderer.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Opens a real desktop::Window, feeds it SDL events and checks both the pixels of a screenshot and
// the state of engine::Input. One frame is Pump, which takes in the queued events, and then
// StepFrame, during which the engine's presentHook makes the window draw. Tests give positions on
// the engine's screen, with the origin at the bottom left; At and Click convert them to screenshot
// pixels and window coordinates, which start at the top left.
struct Pixel {
    int r, g, b;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here also passes over the test body, but TearDown still runs, with window_ null.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        desktop::Window::Options o;
        // Frames then do not wait for the display's refresh.
        o.vsync = false;
        o.audioDir = CITYPATROL_CONTENT_DIR "/audio";
        std::string why;
        window_ = desktop::Window::Open(o, &why);
        ASSERT_NE(window_, nullptr) << why;
        // The hook holds this fixture's pointer and uses window_ each time the engine presents.
        engine_.presentHook = [this] { window_->Present(); };
    }
    // Members are destroyed in reverse order, window_ before engine_, so the hook must be gone
    // before the window is.
    void TearDown() override { engine_.presentHook = nullptr; }

    void Load(std::function<void()> build) {
        engine::SceneManager::SetBuildList({{"Test", [build](engine::Scene&, std::string*) {
                                                 build();
                                                 return true;
                                             }}});
        ASSERT_TRUE(engine_.Boot(0));
        // A whole frame, so that the new scene has been presented before a test takes a
        // screenshot.
        Frame();
    }
    // Pump comes first so that the step sees this frame's input and not the last one's.
    void Frame() {
        window_->Pump();
        engine_.StepFrame();
    }
    // Leaves the picture in png_ and its size in w_ and h_, where At reads them. The file name
    // holds the process id, so test processes running side by side do not overwrite each other's
    // picture.
    void Shoot() {
        const fs::path file =
            fs::temp_directory_path() / ("citypatrol-window-" + std::to_string(::getpid()) + ".png");
        std::string why;
        ASSERT_TRUE(window_->Screenshot(file.string(), &why)) << why;
        ASSERT_TRUE(desktop::ReadPng(file.string(), &w_, &h_, &png_, &why)) << why;
        fs::remove(file);
    }
    // A point of the engine's screen (origin bottom left) in the screenshot.
    Pixel At(Vector2 p) const {
        const int x =
            static_cast<int>(p.x * static_cast<float>(w_) / static_cast<float>(engine::Screen::width));
        // Picture rows run from the top, so y 0 is the last row. In a 720 high picture of a 1080
        // high screen, y 540 gives 719 - 360 = row 359.
        const int y =
            h_ - 1 -
            static_cast<int>(p.y * static_cast<float>(h_) / static_cast<float>(engine::Screen::height));
        // Rows follow each other without gaps at four bytes a pixel; the fourth byte is not used.
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
        return {png_[i], png_[i + 1], png_[i + 2]};
    }
    // The tolerance of 3 in 255 takes up rounding: half grey is 127.5, which no byte can hold.
    static void ExpectColor(Pixel p, Color c, const char* what) {
        EXPECT_NEAR(p.r, c.r * 255, 3) << what;
        EXPECT_NEAR(p.g, c.g * 255, 3) << what;
        EXPECT_NEAR(p.b, c.b * 255, 3) << what;
    }

    static GameObject* Canvas(const char* name, int order = 0) {
        GameObject* g = GameObject::Create(name);
        g->AddComponent<engine::Canvas>()->sortingOrder = order;
        return g;
    }
    // With anchors and pivot at zero, pos is the panel's lower left corner measured from the
    // parent's, and size is its full size.
    static GameObject* Panel(GameObject* parent, const char* name, Vector2 pos, Vector2 size, Color color) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        auto* rt = g->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        g->AddComponent<engine::Image>()->color = color;
        return g;
    }
    static engine::Button* ButtonAt(GameObject* parent, const char* name, Vector2 pos, Color color,
                                    int* clicks) {
        GameObject* g = Panel(parent, name, pos, {200, 100}, color);
        auto* b = g->AddComponent<engine::Button>();
        // The listener keeps the pointer, so the counter has to live as long as the button can be
        // clicked; the tests use a local of the test body.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Only queues the press and the release, both at once. Nothing reaches the game until the next
    // Pump.
    void Click(Vector2 screen) {
        // Window coordinates: origin top left, in the window's own size.
        int ww = 0, wh = 0;
        window_->windowSize(&ww, &wh);
        const int x =
            static_cast<int>(screen.x * static_cast<float>(ww) / static_cast<float>(engine::Screen::width));
        // The y axis is turned round here: 200 on a 1080 high screen is 133 in a 720 high window,
        // so the event's y is 720 - 133 = 587.
        const int y = wh - static_cast<int>(screen.y * static_cast<float>(wh) /
                                            static_cast<float>(engine::Screen::height));
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
    }

    engine::Engine engine_;
    std::unique_ptr<desktop::Window> window_;
    // Size and pixels of the last Shoot; At must not be called before one.
    int w_ = 0, h_ = 0;
    std::vector<unsigned char> png_;
};

TEST_F(WindowTest, ButtonsAreDrawnAtTheirRectsAndAHiddenPanelIsNot) {
    int clicks = 0;
    const Color red{0.8f, 0.1f, 0.1f, 1}, green{0.1f, 0.7f, 0.2f, 1}, panel{0.2f, 0.3f, 0.5f, 1};
    Load([&] {
        GameObject* c = Canvas("Canvas");
        Panel(c, "Back", {0, 0}, {1920, 1080}, panel);
        ButtonAt(c, "Left", {100, 100}, red, &clicks);
        ButtonAt(c, "Right", {1500, 800}, green, &clicks);
        // Made last and covering the whole screen, so if it were drawn every check below would see
        // magenta.
        Panel(c, "Hidden", {0, 0}, {1920, 1080}, {1, 0, 1, 1})->SetActive(false);
    });
    Shoot();
    // The picture has the window's size, while the layout is in 1920 by 1080 units; At does the
    // scaling.
    EXPECT_EQ(w_, 1280);
    EXPECT_EQ(h_, 720);
    // Corners of each button's rect, clear of its label.
    ExpectColor(At({110, 110}), red, "left button");
    // The button spans 1500 to 1700 by 800 to 900, so this is just inside its top left corner.
    ExpectColor(At({1510, 890}), green, "right button");
    ExpectColor(At({960, 540}), panel, "the panel under the hidden one");
}

TEST_F(WindowTest, TheFadeDarkensTheFrame) {
    GameObject* fade = nullptr;
    Load([&] {
        GameObject* c = Canvas("Canvas");
        Panel(c, "Back", {0, 0}, {1920, 1080}, {1, 1, 1, 1});
        // The canvas order of 10 puts the fade over "Back"; its alpha of 0 leaves the first
        // picture untouched.
        fade = Panel(Canvas("FadeCanvas", 10), "Fade", {0, 0}, {1920, 1080}, {0, 0, 0, 0});
    });
    Shoot();
    ExpectColor(At({960, 540}), {1, 1, 1, 1}, "no fade");
    fade->GetComponent<engine::Image>()->color = {0, 0, 0, 0.5f};
    // The new colour is only in the model until another frame is presented.
    Frame();
    Shoot();
    // Half-transparent black over white: 1 * (1 - 0.5) + 0 * 0.5 = 0.5.
    ExpectColor(At({960, 540}), {0.5f, 0.5f, 0.5f, 1}, "half faded");
}

TEST_F(WindowTest, ACarStandsWhereTheCameraLooks) {
    engine::Camera* cam = nullptr;
    Load([&] {
        GameObject* c = GameObject::Create("Main Camera");
        c->transform()->set_position({0, 3, -12});
        c->transform()->set_eulerAngles({10, 0, 0});
        cam = c->AddComponent<engine::Camera>();
        GameObject* car = GameObject::Create("Car");
        car->transform()->set_position({2, 0, 0});
        auto* r = car->AddComponent<engine::Renderer>();
        r->size = {2, 1.5f, 4.5f};
        // Half the height of 1.5, so the box stands on y 0 and its middle is at 0.75, the point
        // projected below.
        r->center = {0, 0.75f, 0};
        r->color = {0.9f, 0.1f, 0.1f, 1};
    });
    Shoot();
    const Vector3 p = cam->WorldToScreenPoint({2, 0.75f, 0});
    const Pixel car = At({p.x, p.y});
    // Comparing channels instead of exact values leaves room for shading to change the red.
    EXPECT_GT(car.r, 2 * car.g) << "the car's red at its centre";
    EXPECT_GT(car.r, 2 * car.b);
    const Vector3 away = cam->WorldToScreenPoint({-8, 0.75f, 0});
    // Ten units to the left of the car and 200 pixels further up, clear of it.
    const Pixel sky = At({away.x, away.y + 200});
    EXPECT_GT(sky.b, sky.r) << "sky beside it";
}

TEST_F(WindowTest, AMouseClickBecomesATouchThatBeginsAndEndsWhereItWas) {
    Load([] { Canvas("Canvas"); });
    Click({300, 200});
    // Both events are already queued, yet this Pump may show only the beginning.
    window_->Pump();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    // A window pixel covers 1.5 screen units at 1280 to 1920, so the whole-pixel mouse position
    // can be off by more than 1.
    EXPECT_NEAR(engine::Input::GetTouch(0).position.x, 300, 2);
    EXPECT_NEAR(engine::Input::GetTouch(0).position.y, 200, 2);
    engine_.StepFrame();
    // The release waits a frame, so the game sees the touch begin before it ends.
    window_->Pump();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    engine_.StepFrame();
    window_->Pump();
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

TEST_F(WindowTest, KeysAndArrowsBecomeTheGamesKeysAndAxes) {
    Load([] {});
    for (SDL_Keycode k : {SDLK_w, SDLK_LSHIFT, SDLK_e}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    window_->Pump();
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(engine::Input::GetKey("leftshift"));
    EXPECT_TRUE(engine::Input::GetKey("shift"));
    // Read before StepFrame, in the same frame as the press.
    EXPECT_TRUE(engine::Input::GetKeyDown("e"));
    engine_.StepFrame();
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.sym = SDLK_w;
    SDL_PushEvent(&up);
    window_->Pump();
    // Only W was released, and nothing else was holding the axis up.
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 0.0f);
}

// Under a thread sanitizer this is the mixer's thread against the frame's voice updates.
TEST_F(WindowTest, PlayingSourcesAndOneShotsComeAndGoWhileTheAudioThreadMixes) {
    engine::AudioSource* music = nullptr;
    Load([&] {
        music = GameObject::Create("Music")->AddComponent<engine::AudioSource>();
        music->clip = engine::AudioClip{"MenuMusic", 2.0f};
        music->loop = true;
    });
    for (int i = 0; i < 20; ++i) {
        // Runs at 0, 5, 10 and 15; at 10 a one-shot starts in the same pass in which the music
        // stops.
        if (i % 5 == 0) music->PlayOneShot(engine::AudioClip{"Click", 0.2f});
        if (i == 10) music->Stop();
        Frame();
        // Gives the audio thread time to run between the frames' updates.
        SDL_Delay(2);
    }
    // The source goes away with its object, and the next frame has to cope with its absence.
    engine::Destroy(music->gameObject());
    Frame();
    // There is no value to compare: the test passes if all of this ran through.
    SUCCEED();
}

TEST_F(WindowTest, ClosingTheWindowIsAskedForOnce) {
    Load([] {});
    EXPECT_FALSE(window_->closeRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    window_->Pump();
    EXPECT_TRUE(window_->closeRequested());
}

TEST_F(WindowTest, AClickPressesTheButtonUnderItAndNothingUnderAnOverlay) {
    int left = 0, right = 0, covered = 0;
    Load([&] {
        GameObject* c = Canvas("Canvas");
        ButtonAt(c, "Left", {100, 100}, {1, 0, 0, 1}, &left);
        ButtonAt(c, "Right", {1500, 800}, {0, 1, 0, 1}, &right);
        ButtonAt(c, "Covered", {800, 400}, {0, 0, 1, 1}, &covered);
        // A plain image on a canvas of higher order, with no button of its own. It spans 700 to
        // 1100 by 300 to 600 and so hides all of "Covered".
        Panel(Canvas("Overlay", 100), "Ad", {700, 300}, {400, 300}, {0, 0, 0, 0.9f});
    });
    Click({200, 150});
    // The press arrives in the first frame and the release in the second; the third is to spare.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    // The middle of "Covered", which the overlay must keep from being pressed.
    Click({900, 450});
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(covered, 0);
}

}  // namespace
