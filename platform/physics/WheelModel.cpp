#include "physics/WheelModel.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

namespace engine::physics_detail {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Below this ground speed slip is measured against it: keeps slip finite at standstill.
constexpr double kMinSlipSpeed = 1.0;
// Bisection to about 1e-9 of the starting slip: far below what the float curve resolves.
constexpr int kSolveIterations = 30;

double Sign(double v) { return v < 0.0 ? -1.0 : 1.0; }

}  // namespace

bool WheelModel::SameState(const WheelModel& o) const {
    return SameBits(omega_, o.omega_) && SameBits(spinDeg_, o.spinDeg_) && grounded_ == o.grounded_ &&
           SameBits(compression_, o.compression_) && SameBits(suspensionForce_, o.suspensionForce_) &&
           SameBits(forwardSlip_, o.forwardSlip_) && SameBits(sidewaysSlip_, o.sidewaysSlip_) &&
           SameBits(contactPoint_, o.contactPoint_) && SameBits(contactNormal_, o.contactNormal_) &&
           SameBits(forwardDir_, o.forwardDir_) && SameBits(sidewaysDir_, o.sidewaysDir_);
}

float WheelModel::Inertia() const {
    const float r = desc_.radius;
    return std::max(0.5f * desc_.mass * r * r, 1e-4f);
}

float WheelModel::Rpm() const { return static_cast<float>(omega_ * 60.0 / (2.0 * kPi)); }

double WheelModel::SolveSlip(double w0, double k, double d, const WheelFrictionCurve& curve) {
    if (w0 == 0.0 || !(k > 0.0)) return w0;
    // The curve is odd, so solve for |w0| and restore the sign. f(0) = |w0| > 0 and f(|w0|) <= 0 bracket a
    // root; bisection keeps the answer deterministic whichever root the falling part of the curve allows.
    // The step only ever reads the answer as float(w / d), which is the same for every point of a bracket
    // whose ends give the same float: once they do, further halving changes nothing it reads.
    const double target = std::fabs(w0);
    double lo = 0.0, hi = target;
    float loSlip = 0.0f, hiSlip = static_cast<float>(hi / d);
    for (int i = 0; i < kSolveIterations && loSlip != hiSlip; ++i) {
        const double mid = 0.5 * (lo + hi);
        const float slip = static_cast<float>(mid / d);
        const double f = target - mid - k * curve.Evaluate(slip);
        if (f > 0.0) {
            lo = mid;
            loSlip = slip;
        } else {
            hi = mid;
            hiSlip = slip;
        }
    }
    return Sign(w0) * 0.5 * (lo + hi);
}

double WheelModel::SolveSlipFullBisection(double w0, double k, double d, const WheelFrictionCurve& curve) {
    if (w0 == 0.0 || !(k > 0.0)) return w0;
    const double target = std::fabs(w0);
    double lo = 0.0, hi = target;
    for (int i = 0; i < kSolveIterations; ++i) {
        const double mid = 0.5 * (lo + hi);
        const double f = target - mid - k * curve.Evaluate(static_cast<float>(mid / d));
        if (f > 0.0)
            lo = mid;
        else
            hi = mid;
    }
    return Sign(w0) * 0.5 * (lo + hi);
}

void WheelModel::Advance(float dt) {
    spinDeg_ = std::fmod(spinDeg_ + static_cast<float>(omega_ * dt * 180.0 / kPi), 360.0f);
}

void WheelModel::SpinFree(float dt) {
    const double inertia = Inertia();
    double w = (omega_ + dt * motorTorque / inertia) / (1.0 + dt * desc_.wheelDampingRate / inertia);
    const double brakeStep = dt * std::max(0.0f, brakeTorque) / inertia;
    w = std::fabs(w) <= brakeStep ? 0.0 : w - Sign(w) * brakeStep;
    omega_ = static_cast<float>(w);
    Advance(dt);
}

void WheelModel::Airborne(float dt) {
    grounded_ = false;
    compression_ = 0.0f;
    suspensionForce_ = 0.0f;
    forwardSlip_ = sidewaysSlip_ = 0.0f;
    SpinFree(dt);
}

WheelStepOutput WheelModel::Step(const WheelStepInput& in, bool fullBisection) {
    auto solve = [fullBisection](double w0, double k, double d, const WheelFrictionCurve& curve) {
        return fullBisection ? SolveSlipFullBisection(w0, k, d, curve) : SolveSlip(w0, k, d, curve);
    };
    WheelStepOutput out;
    const double dt = in.dt;
    if (!(dt > 0.0)) return out;
    if (!in.hit) {
        Airborne(in.dt);
        return out;
    }
    const double r = desc_.radius;
    const double travel = std::max(0.0f, desc_.suspensionDistance);
    const double x = std::clamp(travel + r - in.hitDistance, 0.0, travel);
    const btVector3& up = in.up;
    const double compressionRate = -in.contactVelocity.dot(up);
    const JointSpring& sp = desc_.suspensionSpring;
    const double sprung = std::max(0.0f, in.sprungMass);
    // The sprung weight is carried at the target position (1 fully extended, 0 fully compressed), so the
    // car rests there whatever the stiffness.
    const double rest = (1.0 - std::clamp(sp.targetPosition, 0.0f, 1.0f)) * travel;
    double load = sprung * in.gravity.length() + sp.spring * (x - rest) + sp.damper * compressionRate;
    load = std::max(0.0, load);

    const btVector3 n = in.hitNormal;
    btVector3 fwd = in.heading - n * in.heading.dot(n);
    if (fwd.length2() < btScalar(1e-8)) {
        btVector3 q;
        btPlaneSpace1(n, fwd, q);
    }
    fwd.normalize();
    btVector3 side = n.cross(fwd);
    side.normalize();

    const double vLong = in.contactVelocity.dot(fwd);
    const double vLat = in.contactVelocity.dot(side);
    // Gravity's pull along the ground during this step, so that a held wheel also holds on a slope.
    const double gLong = in.gravity.dot(fwd) * dt;
    const double gLat = in.gravity.dot(side) * dt;
    const double bodyMass = std::max(1.0, sprung);
    const double longMass = in.forwardMass > 0.0f ? std::max(1e-3, double(in.forwardMass)) : bodyMass;
    const double latMass = in.sidewaysMass > 0.0f ? std::max(1e-3, double(in.sidewaysMass)) : bodyMass;
    const double denom = std::max(std::fabs(vLong), kMinSlipSpeed);
    const double inertia = Inertia();
    const double drive = motorTorque - desc_.wheelDampingRate * omega_;
    const double brake = std::max(0.0f, brakeTorque);
    const WheelFrictionCurve& fc = desc_.forwardFriction;
    const WheelFrictionCurve& sc = desc_.sidewaysFriction;

    bool locked = false;
    double brakeApplied = 0.0;
    double wLong = 0.0, fLong = 0.0;
    if (brake > 0.0) {
        // Try the wheel held still; keep it if the brake can supply the torque that takes.
        const double w0 = -(vLong + gLong);
        const double w = solve(w0, dt / longMass * load, denom, fc);
        const double f = load * fc.Evaluate(static_cast<float>(w / denom));
        const double needed = drive - f * r + inertia * omega_ / dt;
        if (std::fabs(needed) <= brake) {
            locked = true;
            wLong = w;
            fLong = f;
        } else {
            brakeApplied = brake * Sign(needed);
        }
    }
    if (!locked) {
        const double w0 = omega_ * r - vLong - gLong + dt * r * (drive - brakeApplied) / inertia;
        const double k = dt * (r * r / inertia + 1.0 / longMass) * load;
        wLong = solve(w0, k, denom, fc);
        fLong = load * fc.Evaluate(static_cast<float>(wLong / denom));
    }
    const double wLat = solve(vLat + gLat, dt / latMass * load, denom, sc);
    double fLat = -load * sc.Evaluate(static_cast<float>(wLat / denom));

    // Combined slip: the two forces share one friction ellipse.
    const double limLong = load * fc.Peak(), limLat = load * sc.Peak();
    if (limLong > 0.0 && limLat > 0.0) {
        const double e = (fLong / limLong) * (fLong / limLong) + (fLat / limLat) * (fLat / limLat);
        if (e > 1.0) {
            const double s = 1.0 / std::sqrt(e);
            fLong *= s;
            fLat *= s;
        }
    }

    if (locked) {
        omega_ = 0.0f;
    } else {
        const double before = omega_;
        double w = omega_ + dt / inertia * (drive - brakeApplied - fLong * r);
        if (brake > 0.0 && before * w < 0.0) w = 0.0;  // a brake stops the wheel, never reverses it
        omega_ = static_cast<float>(w);
    }
    Advance(in.dt);

    grounded_ = true;
    compression_ = static_cast<float>(x);
    suspensionForce_ = static_cast<float>(load);
    forwardSlip_ = static_cast<float>(-wLong / denom);
    sidewaysSlip_ = static_cast<float>(wLat / denom);
    contactPoint_ = in.hitPoint;
    contactNormal_ = n;
    forwardDir_ = fwd;
    sidewaysDir_ = side;

    const btVector3 wheelCenter = in.mountPoint - up * btScalar(travel - x);
    out.grounded = true;
    out.point = wheelCenter - up * btScalar(r) + up * desc_.forceAppPointDistance;
    out.force = up * btScalar(load) + fwd * btScalar(fLong) + side * btScalar(fLat);
    return out;
}

}  // namespace engine::physics_detail
