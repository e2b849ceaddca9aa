// Cost of one whole headless frame on the city block: the engine's frame loop with its fixed step (physics
// included), a driver per car steering in Update, a camera following the first car in LateUpdate, a
// coroutine nudging a crate four times a second, and two stepped SDK workers with a heartbeat, handed the
// engine's clock after the frame as the headless runner hands its stand-ins theirs. A frame is 0.02 s, so
// each runs exactly one fixed step.
//
// The baseline is the physics system's fixed step alone on the same block, timed in turn with the frames.
// The reported time is the mean frame; "frame_us" and "physics_us" are the two medians and "ratio" the
// first over the second: what the frame costs beyond its physics.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "CityBlock.h"
#include "Timing.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "physics/PhysicsSystem.h"
#include "services/SdkWorker.h"

namespace {

using bench::Median;
using bench::Micros;

using namespace engine;

// Steers its car's front wheels along a slow sine; the rear ones keep driving.
class Driver final : public Component {
public:
    void Start() override { wheels_ = gameObject()->GetComponentsInChildren<WheelCollider>(); }
    void Update() override {
        const float steer = 12.0f + 6.0f * std::sin(Time::time * 0.5f);
        for (std::size_t i = 0; i < wheels_.size(); ++i) {
            if (i < 2)
                wheels_[i]->steerAngle = steer;
            else
                wheels_[i]->motorTorque = 300.0f;
        }
    }

private:
    std::vector<WheelCollider*> wheels_;
};

// A camera behind and above its target, looking at it.
class Follow final : public Component {
public:
    Transform* target = nullptr;
    void LateUpdate() override {
        transform()->set_position(target->position() + Vector3(0, 8, -12));
        transform()->LookAt(target);
    }
};

// Lifts one crate after another.
class Nudger final : public Component {
public:
    std::vector<Rigidbody*> crates;
    void Start() override { StartCoroutine(Nudge()); }

private:
    Coroutine Nudge() {
        for (std::size_t i = 0;; i = (i + 1) % crates.size()) {
            co_await WaitForSeconds{0.25f};
            crates[i]->AddForce({0, 150, 0}, ForceMode::Impulse);
        }
    }
};

// An SDK stand-in's thread on stepped time, beating every 100 ms of its clock.
struct SteppedSdk {
    platform::SdkWorker worker{"bench-sdk", platform::SdkWorker::TimeMode::Stepped};
    platform::SteppedClock clock;
    std::atomic<int> beats{0};
    void Beat() {
        ++beats;
        worker.PostAfter(std::chrono::milliseconds(100), [this] { Beat(); });
    }
};

void BM_CityFrame(benchmark::State& state) {
    Engine::Options options;
    options.frameTime = 0.02f;
    Engine engine(std::move(options));
    bench::CityBlock city;
    SceneManager::SetBuildList({{"City", [&city](Scene&, std::string*) {
                                     city = bench::Build();
                                     for (std::size_t i = 0; i < city.wheels.size(); i += 4)
                                         city.wheels[i]->transform()->parent()->gameObject()->AddComponent<Driver>();
                                     GameObject::Create("Camera")->AddComponent<Follow>()->target =
                                         city.wheels[0]->transform()->parent();
                                     GameObject::Create("Nudger")->AddComponent<Nudger>()->crates = city.crates;
                                     return true;
                                 }}});
    if (!engine.Boot(0)) {
        state.SkipWithError("the city block did not load");
        return;
    }
    SteppedSdk sdks[2];
    for (SteppedSdk& s : sdks) s.worker.Post([&s] { s.Beat(); });
    auto frame = [&] {
        engine.StepFrame();
        for (SteppedSdk& s : sdks) s.clock.AdvanceTo(engine.realTime(), s.worker);
    };
    PhysicsSystem& physics = PhysicsSystem::Current();
    for (int i = 0; i < 100; ++i) frame();  // cars rolling, crates settled
    std::vector<double> frames, steps;
    for (auto _ : state) {
        frames.push_back(Micros(frame));
        steps.push_back(Micros([&] { physics.FixedStep(Time::fixedDeltaTime); }));
        state.SetIterationTime(frames.back() * 1e-6);
    }
    const double f = Median(frames), p = Median(steps);
    state.counters["frame_us"] = f;
    state.counters["physics_us"] = p;
    state.counters["ratio"] = p > 0 ? f / p : 0.0;
    state.counters["sdk_beats"] = sdks[0].beats + sdks[1].beats;
}

BENCHMARK(BM_CityFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
