// The tyre's slip solve, three times per wheel per step: the solver against the full thirty-step bisection
// it replaces (kept beside it in WheelModel as the baseline), over a sweep of slips, loads and ground
// speeds (the case mix below), in interleaved rounds.
// "ratio" is the solver's median over the baseline's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "Timing.h"
#include "physics/WheelModel.h"

namespace {

using bench::Median;
using engine::WheelFrictionCurve;
using engine::physics_detail::WheelModel;
using Clock = std::chrono::steady_clock;

struct Case {
    double w0, k, d;
};

void BM_SlipSolveVsFullBisection(benchmark::State& state) {
    // Slip velocities from creeping to skidding, loads of a car's wheel at 0.02 s, ground speeds to 40 m/s.
    std::vector<Case> cases;
    for (double w0 = 1e-3; w0 < 30.0; w0 *= 1.21)
        for (double k : {0.4, 3.0, 25.0, 180.0})
            for (double d : {1.0, 6.0, 38.0}) cases.push_back({w0, k, d});
    const WheelFrictionCurve curve = WheelFrictionCurve::DefaultSideways();
    double sink = 0;
    std::vector<double> ours, full;
    for (auto _ : state) {
        auto start = Clock::now();
        for (const Case& c : cases) sink += WheelModel::SolveSlip(c.w0, c.k, c.d, curve);
        ours.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
        start = Clock::now();
        for (const Case& c : cases) sink += WheelModel::SolveSlipFullBisection(c.w0, c.k, c.d, curve);
        full.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    benchmark::DoNotOptimize(sink);
    const double o = Median(ours) / static_cast<double>(cases.size());
    const double f = Median(full) / static_cast<double>(cases.size());
    state.counters["solve_ns"] = o;
    state.counters["bisection_ns"] = f;
    state.counters["ratio"] = o / f;
}

BENCHMARK(BM_SlipSolveVsFullBisection);

}  // namespace
