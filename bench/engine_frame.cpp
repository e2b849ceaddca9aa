// Per-frame cost of the engine loop with many objects, so later work can hold it. The reported time
// is one whole frame (fixed steps, Update, LateUpdate, end of frame); idle components must cost
// next to nothing, updating ones a few nanoseconds each.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace {

class Idle final : public engine::Component {};

class Ticking final : public engine::Component {
public:
    void Update() override { benchmark::DoNotOptimize(counter += 1); }
    int counter = 0;
};

// `idle` objects with an idle component and `ticking` objects with an Update.
void RunFrames(benchmark::State& state, int idle, int ticking) {
    engine::Engine engine;
    engine::SceneManager::SetBuildList(
        {{"Bench", [idle, ticking](engine::Scene&, std::string*) {
              for (int i = 0; i < idle; ++i) engine::GameObject::Create("Idle")->AddComponent<Idle>();
              for (int i = 0; i < ticking; ++i)
                  engine::GameObject::Create("Ticking")->AddComponent<Ticking>();
              return true;
          }}});
    if (!engine.Boot(0)) {
        state.SkipWithError("the bench scene did not load");
        return;
    }
    engine.RunFrames(2);  // Start, and the first pass that drops unused callbacks
    for (auto _ : state) engine.StepFrame();
    state.counters["objects"] = idle + ticking;
}

void BM_FrameIdleComponents(benchmark::State& s) { RunFrames(s, static_cast<int>(s.range(0)), 0); }
void BM_FrameUpdatingComponents(benchmark::State& s) { RunFrames(s, 0, static_cast<int>(s.range(0))); }
void BM_FrameIdleAndUpdating(benchmark::State& s) {
    RunFrames(s, static_cast<int>(s.range(0)), static_cast<int>(s.range(0)));
}

BENCHMARK(BM_FrameIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameIdleAndUpdating)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
