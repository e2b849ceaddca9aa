#include "physics/ContactTracker.h"

#include <algorithm>

#include "physics/BulletConvert.h"

namespace engine::physics_detail {

namespace {

btVector3 VelocityOf(const BodyRecord* b) { return b && !b->IsStatic() ? b->preStepVelocity : btVector3(0, 0, 0); }

bool Asleep(const BodyRecord* b) {
    return !b || !b->rigid || b->rigid->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace

void ContactTracker::Clear() {
    previous_.clear();
    current_.clear();
    samples_.clear();
    events_.clear();
    contacts_.clear();
}

void ContactTracker::Forget(const ColliderRecord* collider) {
    std::erase_if(previous_, [collider](const Pair& p) { return p.a == collider || p.b == collider; });
    std::erase_if(current_, [collider](const Pair& p) { return p.a == collider || p.b == collider; });
}

void ContactTracker::Emit(ContactEventType type, const Pair& p, const btVector3& impulse, std::uint32_t first,
                          std::uint32_t count) {
    ContactEvent e;
    e.type = type;
    e.colliderA = p.a->id;
    e.colliderB = p.b->id;
    e.bodyA = p.a->body ? p.a->body->id : kNoBody;
    e.bodyB = p.b->body ? p.b->body->id : kNoBody;
    e.relativeVelocity = FromBt(VelocityOf(p.a->body) - VelocityOf(p.b->body));
    e.impulse = FromBt(impulse);
    e.firstContact = first;
    e.contactCount = count;
    events_.push_back(e);
}

void ContactTracker::Update(btDispatcher& dispatcher, const CollisionFilter& filter) {
    samples_.clear();
    events_.clear();
    contacts_.clear();
    current_.clear();

    std::uint32_t order = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& cp = m->getContactPoint(j);
            ColliderRecord* c0 = ResolveCollider(o0, cp.m_index0);
            ColliderRecord* c1 = ResolveCollider(o1, cp.m_index1);
            if (!c0 || !c1 || c0 == c1 || !filter.CollidersInteract(*c0, *c1)) continue;
            const bool trigger = c0->desc.isTrigger || c1->desc.isTrigger;
            const btScalar d = cp.getDistance();
            if (trigger ? d > 0 : d > kContactOffset) continue;
            // Bullet's normal points from object 1 to object 0; events use B -> A with A the lower id.
            const bool swap = c0->id > c1->id;
            const btScalar sign = swap ? -1 : 1;
            const btVector3 impulseOn0 = cp.m_normalWorldOnB * cp.m_appliedImpulse +
                                         cp.m_lateralFrictionDir1 * cp.m_appliedImpulseLateral1 +
                                         cp.m_lateralFrictionDir2 * cp.m_appliedImpulseLateral2;
            Sample s;
            s.a = swap ? c1 : c0;
            s.b = swap ? c0 : c1;
            s.key = std::uint64_t(s.a->id.value) << 32 | s.b->id.value;
            s.order = order++;
            s.trigger = trigger;
            s.point.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
            s.point.normal = FromBt(cp.m_normalWorldOnB * sign);
            s.point.separation = d;
            s.impulseOnA = impulseOn0 * sign;
            samples_.push_back(s);
        }
    }
    std::sort(samples_.begin(), samples_.end(), [](const Sample& x, const Sample& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });

    // Groups of samples per pair, parallel to current_.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t i = 0; i < samples_.size();) {
        std::size_t j = i;
        while (j < samples_.size() && samples_[j].key == samples_[i].key) ++j;
        current_.push_back({samples_[i].key, samples_[i].a, samples_[i].b, samples_[i].trigger});
        ranges.emplace_back(i, j);
        i = j;
    }

    auto emitCurrent = [&](std::size_t ci, bool entering) {
        const Pair& p = current_[ci];
        if (p.trigger) {
            Emit(entering ? ContactEventType::TriggerEnter : ContactEventType::TriggerStay, p, {0, 0, 0}, 0, 0);
            return;
        }
        // Resting pairs whose bodies all sleep stay in contact quietly.
        if (!entering && Asleep(p.a->body) && Asleep(p.b->body)) return;
        const auto [from, to] = ranges[ci];
        const auto first = static_cast<std::uint32_t>(contacts_.size());
        btVector3 impulse(0, 0, 0);
        for (std::size_t k = from; k < to; ++k) {
            contacts_.push_back(samples_[k].point);
            impulse += samples_[k].impulseOnA;
        }
        Emit(entering ? ContactEventType::CollisionEnter : ContactEventType::CollisionStay, p, impulse, first,
             static_cast<std::uint32_t>(to - from));
    };
    auto emitExit = [&](const Pair& p) {
        Emit(p.trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit, p, {0, 0, 0},
             static_cast<std::uint32_t>(contacts_.size()), 0);
    };

    std::size_t pi = 0, ci = 0;
    while (pi < previous_.size() || ci < current_.size()) {
        if (ci == current_.size() || (pi < previous_.size() && previous_[pi].key < current_[ci].key)) {
            emitExit(previous_[pi++]);
        } else if (pi == previous_.size() || current_[ci].key < previous_[pi].key) {
            emitCurrent(ci++, true);
        } else {
            if (previous_[pi].trigger != current_[ci].trigger) {
                emitExit(previous_[pi]);
                emitCurrent(ci, true);
            } else {
                emitCurrent(ci, false);
            }
            ++pi;
            ++ci;
        }
    }
    previous_.swap(current_);
}

}  // namespace engine::physics_detail
