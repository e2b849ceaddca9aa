// A driven wheel's whole step: its suspension ray, its slip solves and the forces it applies, timed inside
// PhysicsWorld::Step on the benchmarks' city block (ground, ten buildings, a hundred crates at rest and five
// cars driving in circles: rear wheels driven, front wheels steered).
//
// Two copies of the same world are stepped in interleaved rounds: ours, and one stepping its wheels as they
// were stepped before their ray and slip solve got cheaper (SetWheelStepBaseline: SceneQuery::RayClosest
// with its type-erased visitor and hit list, and the slip bisected thirty times every time). Both must stay
// the same bit for bit ("same_bits" 1), which the rounds check on every car's pose and velocities and every
// wheel's readout. "wheel_ns" and "baseline_ns" are the medians per wheel and step; "ratio" is the first
// over the second. Neither side can shed Bullet's convex cast of the ray against the ground box, which
// stays about a third of the baseline.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "Timing.h"
#include "physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr float kDt = 0.02f;
constexpr int kStepsPerRound = 50;

struct Block {
    PhysicsWorld world;
    std::vector<BodyId> cars;
    std::vector<WheelId> wheels;
    double seconds = 0;

    explicit Block(bool baseline) {
        world.SetWheelStepBaseline(baseline);
        auto box = [this](BodyId body, Vector3 at, Vector3 size) {
            ColliderDesc d;
            if (body == kNoBody)
                d.position = at;
            else
                d.center = at;
            d.size = size;
            world.CreateCollider(body, d);
        };
        box(kNoBody, {0, -0.5f, 0}, {400, 1, 400});
        for (int i = 0; i < 10; ++i)
            box(kNoBody, {static_cast<float>(i % 5) * 40.0f - 80.0f, 10, i < 5 ? -60.0f : 60.0f},
                {20, 20, 20});
        for (int i = 0; i < 100; ++i) {
            BodyDesc crate;
            crate.position = {static_cast<float>(i % 10) * 3.0f - 15.0f, 0.5f + static_cast<float>(i / 50),
                              static_cast<float>(i / 10 % 5) * 3.0f + 25.0f};
            crate.mass = 20;
            box(world.CreateBody(crate), {}, {1, 1, 1});
        }
        const Vector3 places[4] = {
            {-0.8f, 0.4f, 1.3f}, {0.8f, 0.4f, 1.3f}, {-0.8f, 0.4f, -1.3f}, {0.8f, 0.4f, -1.3f}};
        for (int c = 0; c < 5; ++c) {
            BodyDesc body;
            body.position = {static_cast<float>(c) * 30.0f - 60.0f, 0.6f, 0};
            body.rotation = Quaternion::Euler(0, static_cast<float>(c) * 72.0f, 0);
            body.mass = 1200;
            const BodyId car = world.CreateBody(body);
            box(car, {0, 0.8f, 0}, {1.8f, 0.6f, 4.2f});
            cars.push_back(car);
            for (int i = 0; i < 4; ++i) {
                WheelDesc w;
                w.center = places[i];
                w.radius = 0.35f;
                w.suspensionDistance = 0.2f;
                const WheelId id = world.CreateWheel(car, w);
                world.SetMotorTorque(id, i >= 2 ? 300.0f : 0.0f);
                world.SetSteerAngle(id, i < 2 ? 12.0f : 0.0f);  // circles of about 12 m
                wheels.push_back(id);
            }
        }
        for (int i = 0; i < 100; ++i) world.Step(kDt);  // crates settle and sleep, cars get going
        world.TimeWheelStep(&seconds);
    }

    // Wheel-stage time per wheel and step over one round, in nanoseconds.
    double Round() {
        seconds = 0;
        for (int i = 0; i < kStepsPerRound; ++i) world.Step(kDt);
        return seconds * 1e9 / (static_cast<double>(kStepsPerRound) * static_cast<double>(wheels.size()));
    }

    std::vector<std::uint32_t> Readout() const {
        std::vector<std::uint32_t> out;
        auto put = [&out](const Vector3& v) {
            out.insert(out.end(), {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                                   std::bit_cast<std::uint32_t>(v.z)});
        };
        for (BodyId car : cars) {
            put(world.GetPosition(car));
            put(world.GetVelocity(car));
            put(world.GetAngularVelocity(car));
        }
        for (WheelId w : wheels) {
            out.push_back(std::bit_cast<std::uint32_t>(world.GetRpm(w)));
            WheelGroundHit hit;
            if (!world.GetGroundHit(w, hit)) continue;
            out.push_back(hit.collider.value);
            put(hit.point);
            put(hit.normal);
            out.insert(out.end(), {std::bit_cast<std::uint32_t>(hit.force),
                                   std::bit_cast<std::uint32_t>(hit.forwardSlip),
                                   std::bit_cast<std::uint32_t>(hit.sidewaysSlip)});
        }
        return out;
    }
};

void BM_WheelStep(benchmark::State& state) {
    const auto ours = std::make_unique<Block>(false);
    const auto before = std::make_unique<Block>(true);
    std::vector<double> oursNs, beforeNs;
    bool same = true;
    for (auto _ : state) {
        oursNs.push_back(ours->Round());
        beforeNs.push_back(before->Round());
        same = same && ours->Readout() == before->Readout();
        state.SetIterationTime((oursNs.back() + beforeNs.back()) * 1e-9 * kStepsPerRound *
                               static_cast<double>(ours->wheels.size()));
    }
    const double o = bench::Median(oursNs), b = bench::Median(beforeNs);
    state.counters["wheel_ns"] = o;
    state.counters["baseline_ns"] = b;
    state.counters["ratio"] = b > 0 ? o / b : 0.0;
    state.counters["same_bits"] = same ? 1 : 0;
}

BENCHMARK(BM_WheelStep)->UseManualTime()->Iterations(41)->Unit(benchmark::kMillisecond);

}  // namespace
