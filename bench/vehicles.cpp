// What the motorbike and the skid marks add to the city frame on the benchmarks' city block (five cars
// driving in circles, a hundred crates). Each configuration is built in its own engine in turn and timed
// over the same frames (0.02 s: one fixed step a frame); times are medians.
//
// BM_BikeRiding: "car_frame_us" is the block as it is, "bike_frame_us" the block with a bike ridden in
// circles on full throttle, "extra_car_frame_us" the block with a sixth car. "bike_vs_car" is what the
// bike adds over what a car adds; "frame_ratio" the bike's frame over the block's (the goal: at most 1.25).
//
// BM_SkidMarks: every wheel of the block marks on every step (a trail on each, its threshold below any
// slip). "per_wheel_us" is what the marks add per wheel and step, "empty_step_us" a frame of an empty
// scene; "per_wheel_vs_empty" the first over the second and "frame_ratio" the marked frame over the
// block's (the goal: at most 1.25). "idle_per_wheel_us" is what a wheel's WheelSkidmarks costs per step
// when it has nothing to mark (threshold above any slip: the parked and gently driven cars' case).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "CityBlock.h"
#include "Timing.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/models/Mesh.h"
#include "gameplay/control/BikeControl.h"
#include "gameplay/control/Skidmarks.h"
#include "gameplay/control/WheelSkidmarks.h"

namespace {

using bench::Median;

using namespace engine;
using Clock = std::chrono::steady_clock;

// The bike as the city builds it: a body, two axles with their wheel models, ridden on the touch controls.
game::BikeControl* Bike(Vector3 position) {
    auto* root = GameObject::Create("Bike");
    root->transform()->set_position(position);
    auto* hull = root->AddComponent<BoxCollider>();
    hull->center = {0, 0.8f, 0};
    hull->size = {0.5f, 0.7f, 1.6f};
    auto* body = root->AddComponent<Rigidbody>();
    body->mass = 250.0f;
    body->drag = 0.1f;
    body->angularDrag = 10.0f;
    auto child = [root](const char* name, Vector3 at, Transform* parent) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent ? parent : root->transform(), false);
        go->transform()->set_position(root->transform()->position() + at);
        return go->transform();
    };
    Transform* mainBody = child("MainBody", {}, nullptr);
    Transform* axleF = child("AxleFront", {0, 0.3f, 0.75f}, nullptr);
    Transform* axleB = child("AxleBack", {0, 0.3f, -0.75f}, nullptr);
    auto* bike = root->AddComponent<game::BikeControl>();
    bike->activeControl = true;
    bike->controlMode = game::ControlMode::touch;
    bike->bikeWheels.wheels.wheelFront.reset(child("WheelFront", {0, 0.3f, 0.75f}, axleF));
    bike->bikeWheels.wheels.wheelBack.reset(child("WheelBack", {0, 0.3f, -0.75f}, axleB));
    bike->bikeWheels.wheels.AxleFront.reset(axleF);
    bike->bikeWheels.wheels.AxleBack.reset(axleB);
    bike->bikeWheels.setting.Weight = 20.0f;
    bike->bikeSetting.MainBody.reset(mainBody);
    bike->bikeSetting.shiftCentre = {0, 0.3f, 0};
    bike->accelFwd = 1.0f;
    bike->steerAmount = 0.3f;
    return bike;
}

// Median frame time of a freshly built scene, after a settling second.
double FrameMicros(std::function<void()> build, int frames) {
    Engine::Options options;
    options.frameTime = 0.02f;
    Engine engine(std::move(options));
    SceneManager::SetBuildList({{"Bench", [&build](Scene&, std::string*) {
                                     build();
                                     return true;
                                 }}});
    if (!engine.Boot(0)) return -1.0;
    for (int i = 0; i < 50; ++i) engine.StepFrame();
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        engine.StepFrame();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return Median(times);
}

void BM_BikeRiding(benchmark::State& state) {
    std::vector<double> cars, bike, sixth;
    for (auto _ : state) {
        cars.push_back(FrameMicros([] { bench::Build(); }, 200));
        bike.push_back(FrameMicros(
            [] {
                bench::Build();
                Bike({0, 0.1f, 100});
            },
            200));
        sixth.push_back(FrameMicros(
            [] {
                bench::CityBlock city = bench::Build();
                bench::Car(city, {0, 0.6f, 100}, 0.0f);
            },
            200));
        state.SetIterationTime(bike.back() * 1e-6);
    }
    const double c = Median(cars), b = Median(bike), s = Median(sixth);
    state.counters["car_frame_us"] = c;
    state.counters["bike_frame_us"] = b;
    state.counters["extra_car_frame_us"] = s;
    state.counters["bike_vs_car"] = s > c ? (b - c) / (s - c) : 0.0;
    state.counters["frame_ratio"] = c > 0 ? b / c : 0.0;
}

void BM_SkidMarks(benchmark::State& state) {
    std::vector<double> plain, marked, idle, empty;
    int wheels = 0;
    for (auto _ : state) {
        plain.push_back(FrameMicros([] { bench::Build(); }, 200));
        marked.push_back(FrameMicros(
            [&wheels] {
                bench::CityBlock city = bench::Build();
                GameObject::Create("Skidmarks")->AddComponent<game::Skidmarks>();
                wheels = static_cast<int>(city.wheels.size());
                // Handed out now rather than in the first frame, with a threshold below any slip.
                for (WheelCollider* w : city.wheels)
                    w->gameObject()->AddComponent<game::WheelSkidmarks>()->startSlipValue = -1.0f;
            },
            200));
        idle.push_back(FrameMicros(
            [] {
                bench::CityBlock city = bench::Build();
                GameObject::Create("Skidmarks")->AddComponent<game::Skidmarks>();
                for (WheelCollider* w : city.wheels)
                    w->gameObject()->AddComponent<game::WheelSkidmarks>()->startSlipValue = 1e9f;
            },
            200));
        empty.push_back(FrameMicros([] { GameObject::Create("Nothing"); }, 200));
        state.SetIterationTime(marked.back() * 1e-6);
    }
    const double p = Median(plain), m = Median(marked), i = Median(idle), e = Median(empty);
    const double perWheel = wheels > 0 ? (m - p) / wheels : 0.0;
    state.counters["frame_us"] = p;
    state.counters["marked_frame_us"] = m;
    state.counters["per_wheel_us"] = perWheel;
    state.counters["idle_per_wheel_us"] = wheels > 0 ? (i - p) / wheels : 0.0;
    state.counters["empty_step_us"] = e;
    state.counters["per_wheel_vs_empty"] = e > 0 ? perWheel / e : 0.0;
    state.counters["frame_ratio"] = p > 0 ? m / p : 0.0;
}

BENCHMARK(BM_BikeRiding)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);
BENCHMARK(BM_SkidMarks)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
