// PhysicsWorld: wheels, their share of the body's weight and their suspension and tyre forces.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include "physics/BulletConvert.h"
#include "physics/PhysicsWorld.h"
#include "physics/WorldState.h"

namespace engine {

namespace physics_detail {

// Splits the body's weight over its wheels so that their load balances about the centre of mass: the masses
// nearest to an even share that sum to the body's mass and put their centroid under the centre of mass.
void ComputeSprungMasses(BodyRecord& b) {
    b.sprungDirty = false;
    ++b.wheelInputRevision;
    std::vector<WheelRecord*> ws;
    for (WheelRecord* w : b.wheels)
        if (w->model.Desc().enabled) ws.push_back(w);
    for (WheelRecord* w : b.wheels) w->sprungMass = 0.0f;
    const std::size_t n = ws.size();
    if (n == 0) return;
    const double total = b.mass;
    std::vector<double> m(n, total / static_cast<double>(n));
    // Constraint rows beyond the sum: lateral (x) and longitudinal (z) moments about the centre of mass.
    std::vector<std::array<double, 3>> rows(n);
    for (std::size_t i = 0; i < n; ++i) {
        const btVector3 p = ToBt(ws[i]->model.Desc().center) - b.com;
        rows[i] = {1.0, p.x(), p.z()};
    }
    auto solve = [&](const std::vector<int>& use) -> bool {
        const std::size_t k = use.size();
        // A A^T lambda = b - A m0, with b = (total, 0, 0).
        double a[3][4] = {};
        for (std::size_t r = 0; r < k; ++r) {
            for (std::size_t c = 0; c < k; ++c) {
                double sum = 0;
                for (std::size_t i = 0; i < n; ++i) sum += rows[i][use[r]] * rows[i][use[c]];
                a[r][c] = sum;
            }
            double am = 0;
            for (std::size_t i = 0; i < n; ++i) am += rows[i][use[r]] * m[i];
            a[r][3] = (use[r] == 0 ? total : 0.0) - am;
        }
        for (std::size_t col = 0; col < k; ++col) {
            std::size_t piv = col;
            for (std::size_t r = col + 1; r < k; ++r)
                if (std::fabs(a[r][col]) > std::fabs(a[piv][col])) piv = r;
            if (std::fabs(a[piv][col]) < 1e-9) return false;
            for (int c = 0; c < 4; ++c) std::swap(a[col][c], a[piv][c]);
            for (std::size_t r = 0; r < k; ++r) {
                if (r == col) continue;
                const double f = a[r][col] / a[col][col];
                for (std::size_t c = col; c < 4; ++c) a[r][c] -= f * a[col][c];
            }
        }
        std::vector<double> out(n);
        for (std::size_t i = 0; i < n; ++i) {
            double v = m[i];
            for (std::size_t r = 0; r < k; ++r) v += rows[i][use[r]] * a[r][3] / a[r][r];
            out[i] = v;
        }
        m = out;
        return true;
    };
    if (!solve({0, 1, 2}) && !solve({0, 2}) && !solve({0, 1})) solve({0});
    // Wheels beyond the centre of mass would carry negative weight: clamp and share the rest.
    double sum = 0;
    for (double& v : m) sum += (v = std::max(v, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        const float given = ws[i]->model.Desc().sprungMass;
        ws[i]->sprungMass = given > 0 ? given : static_cast<float>(sum > 0 ? m[i] * total / sum : total / n);
    }
}

namespace {

bool Overlaps(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin, const btVector3& bMax) {
    return aMin.x() <= bMax.x() && bMin.x() <= aMax.x() && aMin.y() <= bMax.y() && bMin.y() <= aMax.y() &&
           aMin.z() <= bMax.z() && bMin.z() <= aMax.z();
}

bool CrossesMoved(const WorldState& s, const btVector3& rayMin, const btVector3& rayMax) {
    for (const auto& [lo, hi] : s.movedBoxes)
        if (Overlaps(lo, hi, rayMin, rayMax)) return true;
    return false;
}

bool RaysCrossMoved(const WorldState& s, const BodyRecord& b) {
    return CrossesMoved(s, b.rayBoxMin, b.rayBoxMax);
}

// The resting bodies whose wheels this pass looks at, in body order: the visited ones, and those whose rays
// something moved across. Any other would pass the resting skip in StepWheels: nothing reached it, and
// nothing world-wide changed since its wheels were last found settled.
void ChooseWheelVisits(WorldState& s) {
    std::vector<BodyRecord*>& visits = s.wheelVisits;
    visits.clear();
    for (BodyRecord* b : s.restVisits)
        if (b->resting && !b->wheels.empty()) visits.push_back(b);
    if (s.movedBoxes.empty()) return;
    if (s.restRaysStale) {
        s.restRays.clear();
        for (BodyRecord* b : s.restWalk)
            if (!b->wheels.empty()) s.restRays.push_back({b, b->rayBoxMin, b->rayBoxMax});
        s.restRaysStale = false;
    }
    const std::size_t visited = visits.size();
    for (const WorldState::RestRays& r : s.restRays)
        if (CrossesMoved(s, r.lo, r.hi) && !r.body->restVisit) visits.push_back(r.body);
    if (visits.size() > visited)
        std::sort(visits.begin(), visits.end(),
                  [](const BodyRecord* a, const BodyRecord* b) { return a->id.value < b->id.value; });
}

// Notes every non-static body whose pose or shape changed since the last pass, with the box it covered
// before and the one it covers now: a suspension ray through either may see something new.
void CollectMovedBodies(WorldState& s) {
    s.movedBoxes.clear();
    auto look = [&](BodyRecord& b) {
        if (!b.rigid) return;
        const btTransform& t = b.rigid->getWorldTransform();
        const int revision = b.compound->getUpdateRevision();
        if (b.seen && SamePoseBits(t, b.seenPose) && revision == b.seenShapeRevision) return;
        btVector3 lo, hi;
        b.compound->getAabb(t, lo, hi);
        if (b.seen) s.movedBoxes.emplace_back(b.seenBoxMin, b.seenBoxMax);
        s.movedBoxes.emplace_back(lo, hi);
        b.seen = true;
        b.seenPose = t;
        b.seenShapeRevision = revision;
        b.seenBoxMin = lo;
        b.seenBoxMax = hi;
    };
    // A resting body nothing reached stands as it stood when the last pass saw it, unless a pass was missed.
    // The boxes' order does not matter: they are only tested for overlap.
    if (s.walkEveryBody || s.movedBoxesStep + 1 != s.steps) {
        s.bodies.ForEach(look);
    } else {
        for (BodyRecord* b : s.awakeWalk) look(*b);
        for (BodyRecord* b : s.restVisits)
            if (b->resting) look(*b);
    }
    s.movedBoxesStep = s.steps;
}

// Every suspension ray of the body would find what it found last step, and every wheel would be handed the
// input that left its state unchanged then: the step would change nothing again. Without a pose, the body is
// known to stand as it stood when this last held (resting since), and only what is around it is compared.
bool WheelsStillSettled(const WorldState& s, const BodyRecord& b, const btTransform* pose, float dt,
                        bool driven) {
    if (!b.wheelsSettled || driven || b.IsDynamic() || b.settledEpoch != s.geometryEpoch) return false;
    if (pose && (!SamePoseBits(*pose, b.settledPose) || !SameBits(b.rigid->getLinearVelocity(), b.settledLinear) ||
                 !SameBits(b.rigid->getAngularVelocity(), b.settledAngular)))
        return false;
    const bool comStill = !pose || SameBits(b.rigid->getCenterOfMassPosition(), b.settledCom);
    if (RaysCrossMoved(s, b)) return false;
    for (const WheelRecord* w : b.wheels) {
        const WheelModel& model = w->model;
        if (!w->settled || model.DescRevision() != w->lastDescRevision ||
            !SameBits(model.motorTorque, w->lastMotorTorque) ||
            !SameBits(model.brakeTorque, w->lastBrakeTorque) || !SameBits(model.steerAngle, w->lastSteerAngle))
            return false;
        if (!model.Desc().enabled) continue;
        const WheelStepInput& last = w->lastInput;
        if (!SameBits(last.dt, dt) || !SameBits(last.sprungMass, w->sprungMass)) return false;
        const btVector3 gravity = b.useGravity ? s.gravity : btVector3(0, 0, 0);
        if (!SameBits(last.gravity, gravity)) return false;
        if (!last.hit) continue;
        // On ground that does not move, the contact's velocity follows from what was compared above.
        const BodyRecord* ground = w->lastGround;
        if (comStill && (!ground || !ground->rigid)) continue;
        // The mount point, up and heading follow from the pose and steer angle, which the step saw; only the
        // contact's velocity depends on the ground's motion.
        auto velocityAt = [&](const btRigidBody& r) {
            return r.getVelocityInLocalPoint(last.hitPoint - r.getCenterOfMassPosition());
        };
        btVector3 groundVelocity(0, 0, 0);
        if (const BodyRecord* g = w->lastGround; g && g->rigid) groundVelocity = velocityAt(*g->rigid);
        const btVector3 v = velocityAt(*b.rigid) - groundVelocity;
        if (!SameBits(v, last.contactVelocity)) return false;
    }
    return true;
}

// Adds the wall time of its scope to *seconds, when that is set.
class StageTimer {
public:
    explicit StageTimer(double* seconds) : seconds_(seconds) {
        if (seconds_) start_ = std::chrono::steady_clock::now();
    }
    ~StageTimer() {
        if (!seconds_) return;
        *seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    StageTimer(const StageTimer&) = delete;
    StageTimer& operator=(const StageTimer&) = delete;

private:
    double* seconds_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

void StepWheels(WorldState& s, float dt) {
    const StageTimer timer(s.wheelStepSeconds);
    if (s.wheels.Empty()) return;
    SyncWalks(s);
    CollectMovedBodies(s);
    ChooseWheelVisits(s);
    const std::vector<BodyRecord*>& visits = s.wheelVisits;
    ForEachVisited(s.awakeWalk, visits, [&](BodyRecord& b) {
        if (!b.rigid || b.wheels.empty()) return;
        if (b.sprungDirty) ComputeSprungMasses(b);
        // Resting where its wheels were last found settled, with not one of their inputs written anew: only
        // a body moving through their rays could change what they would do.
        if (b.resting && b.restWheelsChecked && b.restWheelInputs == b.wheelInputRevision &&
            b.restGravity == s.gravityRevision && b.restGroundStill && s.skipSettledWheels &&
            !RaysCrossMoved(s, b))
            return;
        bool driven = false;
        for (WheelRecord* w : b.wheels) driven |= w->model.Desc().enabled && w->model.motorTorque != 0.0f;
        // A kinematic body takes no force from its wheels: when its last step changed nothing and nothing
        // it could see has changed since, this one would leave every wheel exactly as it is.
        const bool knownStill = b.resting && b.restWheelsChecked;
        btTransform pose;
        if (!knownStill) pose = b.Pose();
        const bool still = s.skipSettledWheels && WheelsStillSettled(s, b, knownStill ? nullptr : &pose, dt, driven);
        b.restWheelsChecked = still && b.resting;
        if (b.restWheelsChecked) {
            b.restWheelInputs = b.wheelInputRevision;
            b.restGravity = s.gravityRevision;
            b.restGroundStill = true;
            for (const WheelRecord* w : b.wheels)
                if (w->lastInput.hit && w->lastGround && w->lastGround->rigid) b.restGroundStill = false;
        }
        // A resting body rests on settled wheels only; any other wheel step is an awake body's.
        if (!still) {
            WakeResting(s, b);
            if (knownStill) pose = b.Pose();
        }
        if (driven) {
            b.rigid->activate(true);
            b.inactiveAtStepStart = false;
        }
        const bool asleep = b.rigid->getActivationState() == ISLAND_SLEEPING;
        if (still) return;
        const btVector3 up = pose.getBasis().getColumn(1);
        const btVector3 forward = pose.getBasis().getColumn(2);
        const btVector3 com = b.rigid->getCenterOfMassPosition();
        bool settled = !b.IsDynamic() && !driven && !asleep;
        btVector3 rayMin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 rayMax = -rayMin;
        for (WheelRecord* w : b.wheels) {
            WheelModel& model = w->model;
            const WheelDesc& d = model.Desc();
            w->settled = false;
            if (!d.enabled || asleep) {
                w->settled = true;
                w->lastDescRevision = model.DescRevision();
                w->lastMotorTorque = model.motorTorque;
                w->lastBrakeTorque = model.brakeTorque;
                w->lastSteerAngle = model.steerAngle;
                continue;
            }
            WheelStepInput in;
            in.dt = dt;
            in.mountPoint = pose * ToBt(d.center);
            in.up = up;
            in.heading = forward.rotate(up, model.steerAngle * kDegToRad);
            in.gravity = b.useGravity ? s.gravity : btVector3(0, 0, 0);
            in.sprungMass = w->sprungMass;
            QueryFilter filter;
            filter.layerMask = s.filter.layers.Row(d.layer);
            filter.hitTriggers = false;
            filter.ignoreBody = &b;
            QueryHit hit;
            const btScalar reach = std::max(0.0f, d.suspensionDistance) + std::max(0.0f, d.radius);
            rayMin.setMin(in.mountPoint);
            rayMax.setMax(in.mountPoint);
            rayMin.setMin(in.mountPoint - up * reach);
            rayMax.setMax(in.mountPoint - up * reach);
            BodyRecord* ground = nullptr;
            const bool hitSomething =
                reach > 0 && (s.wheelStepBaseline ? s.query.RayClosest(in.mountPoint, -up, reach, filter, hit)
                                                  : s.query.NearestHit(in.mountPoint, -up, reach, filter, hit));
            if (hitSomething) {
                in.hit = true;
                in.hitDistance = hit.distance;
                in.hitPoint = hit.point;
                in.hitNormal = hit.normal;
                ground = hit.collider->body;
                btVector3 groundVelocity(0, 0, 0);
                if (ground && ground->rigid)
                    groundVelocity = ground->rigid->getVelocityInLocalPoint(hit.point - ground->rigid->getCenterOfMassPosition());
                in.contactVelocity = b.rigid->getVelocityInLocalPoint(hit.point - com) - groundVelocity;
                w->groundCollider = hit.collider->id;
            } else {
                w->groundCollider = kInvalidId;
            }
            if (b.IsDynamic() && in.hit) {
                // How the body answers a push at the contact: its share of mass, less what turns it.
                const btVector3 r = in.hitPoint - com;
                const btMatrix3x3& invI = b.rigid->getInvInertiaTensorWorld();
                const btVector3 fwd = (in.heading - up * in.heading.dot(up)).normalized();
                const btVector3 side = up.cross(fwd);
                auto share = [&](const btVector3& dir) {
                    const btVector3 arm = r.cross(dir);
                    return w->sprungMass / (1.0f + b.mass * arm.dot(invI * arm));
                };
                in.forwardMass = share(fwd);
                in.sidewaysMass = share(side);
            }
            WheelStepOutput out;
            if (settled) {
                const WheelModel before = model;
                out = model.Step(in, s.wheelStepBaseline);
                w->settled = model.SameState(before);
                w->lastInput = in;
                w->lastGround = ground;
                w->lastDescRevision = model.DescRevision();
                w->lastMotorTorque = model.motorTorque;
                w->lastBrakeTorque = model.brakeTorque;
                w->lastSteerAngle = model.steerAngle;
                settled = w->settled;
            } else {
                out = model.Step(in, s.wheelStepBaseline);
            }
            if (!out.grounded || !b.IsDynamic()) continue;
            b.rigid->applyForce(out.force, out.point - com);
            if (ground && ground->IsDynamic()) {
                ground->rigid->activate(true);
                ground->inactiveAtStepStart = false;
                ground->rigid->applyForce(-out.force, out.point - ground->rigid->getCenterOfMassPosition());
            }
        }
        b.wheelsSettled = settled;
        if (!settled) return;
        b.settledPose = pose;
        b.settledLinear = b.rigid->getLinearVelocity();
        b.settledAngular = b.rigid->getAngularVelocity();
        b.settledCom = com;
        b.settledEpoch = s.geometryEpoch;
        b.rayBoxMin = rayMin;
        b.rayBoxMax = rayMax;
    });
    // A resting body whose wheels stand on something that moves is looked at every step. A visit may have
    // found new rays' boxes.
    for (BodyRecord* b : visits)
        if (b->resting && !(b->restWheelsChecked && b->restGroundStill)) s.MarkResting(b);
    if (!visits.empty()) s.restRaysStale = true;
}

}  // namespace physics_detail

using namespace physics_detail;

// ---------------------------------------------------------------- wheels

WheelId PhysicsWorld::CreateWheel(BodyId body, const WheelDesc& desc) {
    WorldState& s = *s_;
    BodyRecord* b = s.Body(body);
    if (!b || b->IsStatic()) return kInvalidId;
    auto rec = std::make_unique<WheelRecord>(desc);
    rec->id = s.wheels.NextId();
    rec->body = b;
    b->wheels.push_back(rec.get());
    b->sprungDirty = true;
    ++b->wheelInputRevision;
    const WheelId id = rec->id;
    s.wheels.Add(std::move(rec));
    return id;
}

void PhysicsWorld::DestroyWheel(WheelId wheel) {
    WorldState& s = *s_;
    WheelRecord* w = s.Wheel(wheel);
    if (!w) return;
    std::erase(w->body->wheels, w);
    w->body->sprungDirty = true;
    ++w->body->wheelInputRevision;
    s.wheels.Erase(wheel);
}

void PhysicsWorld::SetWheelStepBaseline(bool baseline) { s_->wheelStepBaseline = baseline; }
void PhysicsWorld::TimeWheelStep(double* seconds) { s_->wheelStepSeconds = seconds; }

bool PhysicsWorld::IsValidWheel(WheelId wheel) const { return s_->Wheel(wheel) != nullptr; }
WheelDesc PhysicsWorld::GetWheelDesc(WheelId wheel) const {
    const WheelRecord* w = s_->Wheel(wheel);
    return w ? w->model.Desc() : WheelDesc{};
}
void PhysicsWorld::SetWheelDesc(WheelId wheel, const WheelDesc& desc) {
    WheelRecord* w = s_->Wheel(wheel);
    if (!w) return;
    w->model.SetDesc(desc);
    w->body->sprungDirty = true;
    ++w->body->wheelInputRevision;
}
void PhysicsWorld::SetWheelEnabled(WheelId wheel, bool enabled) {
    WheelRecord* w = s_->Wheel(wheel);
    if (!w || w->model.Desc().enabled == enabled) return;
    WheelDesc d = w->model.Desc();
    d.enabled = enabled;
    w->model.SetDesc(d);
    w->body->sprungDirty = true;
    ++w->body->wheelInputRevision;
}
namespace {
// A wheel's input written anew: the body's wheels are checked again unless it keeps its bits.
void SetInput(WheelRecord& w, float& field, float value) {
    if (!SameBits(field, value)) ++w.body->wheelInputRevision;
    field = value;
}
}  // namespace

void PhysicsWorld::SetMotorTorque(WheelId wheel, float torque) {
    if (WheelRecord* w = s_->Wheel(wheel)) SetInput(*w, w->model.motorTorque, torque);
}
float PhysicsWorld::GetMotorTorque(WheelId wheel) const {
    const WheelRecord* w = s_->Wheel(wheel);
    return w ? w->model.motorTorque : 0.0f;
}
void PhysicsWorld::SetBrakeTorque(WheelId wheel, float torque) {
    if (WheelRecord* w = s_->Wheel(wheel)) SetInput(*w, w->model.brakeTorque, std::max(0.0f, torque));
}
float PhysicsWorld::GetBrakeTorque(WheelId wheel) const {
    const WheelRecord* w = s_->Wheel(wheel);
    return w ? w->model.brakeTorque : 0.0f;
}
void PhysicsWorld::SetSteerAngle(WheelId wheel, float degrees) {
    WheelRecord* w = s_->Wheel(wheel);
    if (!w) return;
    if (w->model.steerAngle != degrees && w->body->rigid) w->body->rigid->activate(true);
    SetInput(*w, w->model.steerAngle, degrees);
}
float PhysicsWorld::GetSteerAngle(WheelId wheel) const {
    const WheelRecord* w = s_->Wheel(wheel);
    return w ? w->model.steerAngle : 0.0f;
}
float PhysicsWorld::GetRpm(WheelId wheel) const {
    const WheelRecord* w = s_->Wheel(wheel);
    return w ? w->model.Rpm() : 0.0f;
}
bool PhysicsWorld::IsGrounded(WheelId wheel) const {
    const WheelRecord* w = s_->Wheel(wheel);
    return w && w->model.Desc().enabled && w->model.IsGrounded();
}
float PhysicsWorld::GetSprungMass(WheelId wheel) const {
    const WheelRecord* w = s_->Wheel(wheel);
    if (!w) return 0.0f;
    // Dirty only after a call that marked a resting body: the next step looks at it anyway.
    if (w->body->sprungDirty) ComputeSprungMasses(*w->body);
    return w->sprungMass;
}
bool PhysicsWorld::GetGroundHit(WheelId wheel, WheelGroundHit& hit) const {
    const WheelRecord* w = s_->Wheel(wheel);
    if (!w || !IsGrounded(wheel)) return false;
    const WheelModel& m = w->model;
    hit.collider = s_->Collider(w->groundCollider) ? w->groundCollider : kInvalidId;
    hit.point = FromBt(m.ContactPoint());
    hit.normal = FromBt(m.ContactNormal());
    hit.forwardDir = FromBt(m.ForwardDir());
    hit.sidewaysDir = FromBt(m.SidewaysDir());
    hit.force = m.SuspensionForce();
    hit.forwardSlip = m.ForwardSlip();
    hit.sidewaysSlip = m.SidewaysSlip();
    return true;
}
void PhysicsWorld::GetWorldPose(WheelId wheel, Vector3& position, Quaternion& rotation) const {
    const WheelRecord* w = s_->Wheel(wheel);
    if (!w) return;
    const WheelModel& m = w->model;
    const WheelDesc& d = m.Desc();
    const btTransform pose = w->body->Pose();
    const btVector3 up = pose.getBasis().getColumn(1);
    const float travel = std::max(0.0f, d.suspensionDistance);
    const float compression = m.IsGrounded() ? m.Compression() : 0.0f;
    position = FromBt(pose * ToBt(d.center) - up * (travel - compression));
    const btQuaternion steer(btVector3(0, 1, 0), m.steerAngle * kDegToRad);
    const btQuaternion spin(btVector3(1, 0, 0), m.SpinAngleDegrees() * kDegToRad);
    rotation = FromBt(pose.getRotation() * steer * spin);
}

}  // namespace engine
