/*
 * Compares WheelModel::SolveSlip with SolveSlipFullBisection over a grid of friction curves,
 * divisors, stiffnesses and starting slips of both signs. The results may differ as doubles; they
 * must agree once divided by d and narrowed to float.
 */
#include "physics/WheelModel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace physics_test {
namespace {

using engine::WheelFrictionCurve;
using engine::physics_detail::WheelModel;

// A step reads the answer only as float(w / d): that must be the full bisection's, bit for bit, over the
// slips, stiffnesses and curves a wheel meets (gentle and steep curves, standstill and speed).
TEST(WheelSlip, TheSolverGivesTheFullBisectionsSlipBitForBit) {
    // Besides the two defaults, the curves cover a late peak, a very early one with a steep fall,
    // and one whose two points coincide.
    const std::vector<WheelFrictionCurve> curves = {WheelFrictionCurve::DefaultForward(),
                                                    WheelFrictionCurve::DefaultSideways(),
                                                    {0.4f, 1.0f, 0.8f, 0.5f, 2.5f},
                                                    {0.05f, 1.6f, 0.1f, 0.2f, 1.0f},
                                                    {0.3f, 1.0f, 0.3f, 1.0f, 0.7f}};
    const std::vector<double> ds = {1.0, 1.37, 8.0, 42.5};
    const std::vector<double> ks = {1e-3, 0.05, 0.9, 3.0, 40.0, 700.0, 12000.0};
    int cases = 0, stoppedEarly = 0;
    for (const WheelFrictionCurve& curve : curves)
        for (double d : ds)
            for (double k : ks)
                for (double w0 = 1e-6; w0 < 200.0; w0 *= 1.37)
                    for (double sign : {1.0, -1.0}) {
                        const double a = WheelModel::SolveSlip(sign * w0, k, d, curve);
                        const double b = WheelModel::SolveSlipFullBisection(sign * w0, k, d, curve);
                        ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(a / d)),
                                  std::bit_cast<std::uint32_t>(static_cast<float>(b / d)))
                            << "w0 " << sign * w0 << ", k " << k << ", d " << d;
                        ++cases;
                        // Different doubles behind equal floats show that the solver left off
                        // before the full bisection did. The grid has 61 magnitudes of w0, so 5 *
                        // 4 * 7 * 61 * 2 = 17080 cases, and more than 4270 of them must differ.
                        stoppedEarly += a != b;
                    }
    EXPECT_GT(stoppedEarly, cases / 4) << "the early stop never happens: the case tests nothing";
    // The two edges: no slip stays exactly 0, and with k at 0 nothing acts on the slip, so it
    // comes back unchanged.
    EXPECT_EQ(WheelModel::SolveSlip(0.0, 5.0, 1.0, curves[0]), 0.0);
    EXPECT_EQ(WheelModel::SolveSlip(2.0, 0.0, 1.0, curves[0]), 2.0);
}

}  // namespace
}  // namespace physics_test
