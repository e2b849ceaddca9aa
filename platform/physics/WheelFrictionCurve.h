#pragma once
// Tyre friction as a function of slip: a rise from (0,0) to the extremum, a fall to the asymptote, then
// flat. Both knots have a zero tangent; the rise leaves the origin with slope 2*extremumValue/extremumSlip
// so that small slips already grip. The result is a coefficient to multiply by the wheel load.
#include <cmath>

namespace engine {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    static constexpr WheelFrictionCurve DefaultForward() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
    static constexpr WheelFrictionCurve DefaultSideways() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }

    // Odd in slip; stiffness not applied. Degenerate knots (zero or reversed slips) fall back to steps.
    float Shape(float slip) const {
        const float s = std::fabs(slip);
        float v;
        if (s < extremumSlip) {
            const float t = s / extremumSlip;
            v = extremumValue * t * (2.0f - t);
        } else if (s < asymptoteSlip) {
            const float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
            v = extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
        } else {
            v = asymptoteValue;
        }
        return slip < 0.0f ? -v : v;
    }

    float Evaluate(float slip) const { return Shape(slip) * stiffness; }

    // Largest coefficient the curve reaches (with stiffness), for the friction ellipse.
    float Peak() const { return std::fmax(std::fabs(extremumValue), std::fabs(asymptoteValue)) * stiffness; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("extremumSlip", &WheelFrictionCurve::extremumSlip);
        t.Field("extremumValue", &WheelFrictionCurve::extremumValue);
        t.Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
        t.Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
        t.Field("stiffness", &WheelFrictionCurve::stiffness);
    }
    friend bool operator==(const WheelFrictionCurve&, const WheelFrictionCurve&) = default;
};

}  // namespace engine
