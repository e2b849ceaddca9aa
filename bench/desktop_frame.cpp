// Cost of showing the city: one frame of the shipped city scene drawn in a window (the 3D pass, the HUD
// and the swap, finished on the GPU) against the same frame headless. Under Xvfb the GL is Mesa's
// software renderer, so the figure is an upper bound for a real GPU. "draw_calls" is the calls a frame.
// Needs a display: `xvfb-run -a -s "-screen 0 1280x720x24 -noreset" build/release/bench_desktop_frame`.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/Window.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace {

struct City {
    engine::Engine engine;
    bool ok = false;
    City() {
        engine::Content::SetRoot(CITYPATROL_CONTENT_DIR);
        std::string error;
        if (!engine::Content::LoadProject(&error)) return;
        engine::Debug::SetEcho(false);
        ok = engine.Boot(engine::SceneManager::GetBuildIndexByName("New Environment"));
        for (int i = 0; i < 30 && ok; ++i) engine.StepFrame();
    }
};

void Headless(benchmark::State& state) {
    City city;
    if (!city.ok) return state.SkipWithError("the city did not load");
    for (auto _ : state) city.engine.StepFrame();
}

void Windowed(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no display (run under xvfb-run)");
    City city;
    if (!city.ok) return state.SkipWithError("the city did not load");
    desktop::Window::Options o;
    o.vsync = false;
    std::string why;
    auto window = desktop::Window::Open(o, &why);
    if (!window) return state.SkipWithError(why.c_str());
    city.engine.presentHook = [&] {
        window->Present();
        glFinish();
    };
    for (auto _ : state) {
        window->Pump();
        city.engine.StepFrame();
    }
    state.counters["draw_calls"] = window->drawCalls();
    city.engine.presentHook = nullptr;
}

BENCHMARK(Headless)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(Windowed)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
