#pragma once
// One wheel's suspension, spin and tyre forces for one step. The world casts the suspension ray and applies
// the resulting force to the body through Bullet; this class only turns the contact into that force.
//
// The tyre is solved implicitly per step (backward Euler on the slip velocity, body treated as the wheel's
// share of the mass) because the wheel's inertia is tiny against the tyre stiffness: an explicit update
// would diverge at a 0.02 s step.
#include <LinearMath/btVector3.h>

#include <bit>
#include <cstdint>

#include "physics/PhysicsTypes.h"

namespace engine::physics_detail {

struct WheelStepInput {
    float dt = 0.0f;
    btVector3 mountPoint{0, 0, 0};  // world
    btVector3 up{0, 1, 0};          // body up
    btVector3 heading{0, 0, 1};     // body forward turned by the steer angle
    btVector3 gravity{0, 0, 0};
    float sprungMass = 0.0f;
    // The body's mass as the tyre feels it along the ground's forward and sideways axes: the sprung mass
    // shrunk by the body turning about its centre of mass under a push at the contact. <= 0: sprungMass.
    float forwardMass = 0.0f;
    float sidewaysMass = 0.0f;
    bool hit = false;
    float hitDistance = 0.0f;  // from the mount point along -up
    btVector3 hitPoint{0, 0, 0};
    btVector3 hitNormal{0, 1, 0};
    btVector3 contactVelocity{0, 0, 0};  // body velocity at hitPoint minus the ground's
};

// Bit-for-bit equality of floats and vectors (x, y, z): +0 and -0 differ, a NaN equals itself. Inline: these
// run for every body and wheel each step.
inline bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool SameBits(const btVector3& a, const btVector3& b) {
    return SameBits(a.x(), b.x()) && SameBits(a.y(), b.y()) && SameBits(a.z(), b.z());
}

struct WheelStepOutput {
    bool grounded = false;
    btVector3 force{0, 0, 0};  // on the body at point; the ground takes the opposite
    btVector3 point{0, 0, 0};
};

class WheelModel {
public:
    explicit WheelModel(const WheelDesc& desc) : desc_(desc) {}

    const WheelDesc& Desc() const { return desc_; }
    void SetDesc(const WheelDesc& desc) {
        desc_ = desc;
        ++descRevision_;
    }
    // Changes with every SetDesc, so that a cached step can tell its wheel was described anew.
    std::uint32_t DescRevision() const { return descRevision_; }

    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;  // degrees about the body's up; positive turns towards +X

    // fullBisection: solve the slips with SolveSlipFullBisection (the benchmark's baseline; same results).
    WheelStepOutput Step(const WheelStepInput& in, bool fullBisection = false);

    // Spin integration without ground contact (also used while the body sleeps).
    void SpinFree(float dt);

    float Inertia() const;
    float AngularVelocity() const { return omega_; }  // rad/s, positive rolls forward
    float Rpm() const;
    float SpinAngleDegrees() const { return spinDeg_; }
    bool IsGrounded() const { return grounded_; }
    float Compression() const { return compression_; }  // m, from full extension
    float SuspensionForce() const { return suspensionForce_; }
    float ForwardSlip() const { return forwardSlip_; }
    float SidewaysSlip() const { return sidewaysSlip_; }
    const btVector3& ContactPoint() const { return contactPoint_; }
    const btVector3& ContactNormal() const { return contactNormal_; }
    const btVector3& ForwardDir() const { return forwardDir_; }
    const btVector3& SidewaysDir() const { return sidewaysDir_; }

    // The same state, bit for bit: a step that leaves it so from the same input will do so again.
    bool SameState(const WheelModel& o) const;

    // Root of w0 - w = k * curve(w / d) between 0 and w0: the slip velocity at the end of the step when
    // the tyre force curve(w/d) * load changes it by k per unit of coefficient. Exact as float(w / d),
    // which is all a step reads of it.
    static double SolveSlip(double w0, double k, double d, const WheelFrictionCurve& curve);
    // The same root by thirty halvings whatever the bracket: what the step cost before SolveSlip learnt to
    // stop, kept as the wheel benchmark's baseline. The step reads the same float(w / d) from both.
    static double SolveSlipFullBisection(double w0, double k, double d, const WheelFrictionCurve& curve);

private:
    void Advance(float dt);
    void Airborne(float dt);

    WheelDesc desc_;
    std::uint32_t descRevision_ = 0;
    float omega_ = 0.0f;
    float spinDeg_ = 0.0f;
    bool grounded_ = false;
    float compression_ = 0.0f;
    float suspensionForce_ = 0.0f;
    float forwardSlip_ = 0.0f;
    float sidewaysSlip_ = 0.0f;
    btVector3 contactPoint_{0, 0, 0};
    btVector3 contactNormal_{0, 1, 0};
    btVector3 forwardDir_{0, 0, 1};
    btVector3 sidewaysDir_{1, 0, 0};
};

}  // namespace engine::physics_detail
