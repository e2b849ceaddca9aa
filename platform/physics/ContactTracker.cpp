#include "physics/ContactTracker.h"

#include <algorithm>
#include <iterator>

#include "physics/BulletConvert.h"

namespace engine::physics_detail {

namespace {

const btVector3* VelocityOf(const BodyRecord* b) {
    return b && !b->IsStatic() ? &b->preStepVelocity : nullptr;
}
btVector3 ValueOf(const btVector3* v) { return v ? *v : btVector3(0, 0, 0); }

// A resting kinematic body speaks as the awake one it stands for.
bool Asleep(const BodyRecord* b) {
    return !b || !b->rigid || (b->rigid->getActivationState() == ISLAND_SLEEPING && !b->resting);
}

// Bullet left the object's manifolds alone this step: it was inactive when the step began and still is.
bool SleptThroughStep(const btCollisionObject* o) {
    const ObjectTag* tag = TagOf(o);
    if (!tag) return false;
    if (tag->kind == ObjectTag::Kind::Collider) return !o->isActive();  // static ones never wake
    return tag->body->inactiveAtStepStart && o->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace

void ContactTracker::Clear() {
    previous_.clear();
    current_.clear();
    samples_.clear();
    events_.clear();
    contacts_.clear();
    seen_.clear();
    seenPairs_.clear();
    quietSortedFrom_.clear();
    quietSorted_.clear();
    ++quietVersion_;
    previousSampled_.clear();
    previousMade_ = true;
    allQuiet_ = false;
}

void ContactTracker::Forget(const ColliderRecord* collider) {
    auto involves = [collider](const Pair& p) { return p.a == collider || p.b == collider; };
    MakePrevious();
    std::erase_if(previous_, involves);
    std::erase_if(current_, involves);
    // A manifold that named the collider is never to be taken as quiet again.
    for (Seen& s : seen_)
        if (std::any_of(seenPairs_.begin() + s.first, seenPairs_.begin() + s.first + s.count, involves)) s = Seen{};
    quietSortedFrom_.clear();
    quietSorted_.clear();
    ++quietVersion_;
    allQuiet_ = false;
}

// As SleptThroughStep, told by what the object's tag said when its manifold was last read, while it still has
// that tag: the object is then read, not its tag.
bool ContactTracker::SleptThroughStep(const btCollisionObject* o, const Side& last) {
    if (!last.tag || o->getUserPointer() != last.tag) return physics_detail::SleptThroughStep(o);
    if (last.collider) return !o->isActive();
    return last.body->inactiveAtStepStart && o->getActivationState() == ISLAND_SLEEPING;
}

ContactTracker::Side ContactTracker::SideOf(const btCollisionObject* o) {
    const ObjectTag* tag = TagOf(o);
    if (!tag) return {};
    return {tag, tag->body, tag->kind == ObjectTag::Kind::Collider};
}

ContactTracker::Pair ContactTracker::MakePair(std::uint64_t key, ColliderRecord* a, ColliderRecord* b,
                                              bool trigger) {
    Pair p;
    p.key = key;
    p.a = a;
    p.b = b;
    p.velocityA = VelocityOf(a->body);
    p.velocityB = VelocityOf(b->body);
    p.bodyA = a->body ? a->body->id : kNoBody;
    p.bodyB = b->body ? b->body->id : kNoBody;
    p.trigger = trigger;
    return p;
}

void ContactTracker::Emit(ContactEventType type, const Pair& p, const btVector3& impulse, std::uint32_t first,
                          std::uint32_t count) {
    ContactEvent e;
    e.type = type;
    e.colliderA = ColliderId{static_cast<std::uint32_t>(p.key >> 32)};
    e.colliderB = ColliderId{static_cast<std::uint32_t>(p.key)};
    e.bodyA = p.bodyA;
    e.bodyB = p.bodyB;
    e.relativeVelocity = FromBt(ValueOf(p.velocityA) - ValueOf(p.velocityB));
    e.impulse = FromBt(impulse);
    e.firstContact = first;
    e.contactCount = count;
    events_.push_back(e);
}

void ContactTracker::Read(const btPersistentManifold& m, const CollisionFilter& filter, std::uint32_t& order) {
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& cp = m.getContactPoint(j);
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

void ContactTracker::CompactPool() {
    seenPairsNext_.clear();
    for (Seen& m : seen_) {
        const auto first = static_cast<std::uint32_t>(seenPairsNext_.size());
        seenPairsNext_.insert(seenPairsNext_.end(), seenPairs_.begin() + m.first,
                              seenPairs_.begin() + m.first + m.count);
        m.first = first;
    }
    seenPairs_.swap(seenPairsNext_);
}

void ContactTracker::MakePrevious() {
    if (previousMade_) return;
    previous_.clear();
    std::merge(quietSorted_.begin(), quietSorted_.end(), previousSampled_.begin(), previousSampled_.end(),
               std::back_inserter(previous_), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    previousMade_ = true;
}

void ContactTracker::KeepQuietPairs() {
    if (quietManifolds_ == quietSortedFrom_) return;
    MakePrevious();  // while the kept pairs it is partly made of are still at hand
    ++quietVersion_;
    quietSorted_.clear();
    for (const Seen& m : seen_)
        if (m.quiet)
            quietSorted_.insert(quietSorted_.end(), seenPairs_.begin() + m.first,
                                seenPairs_.begin() + m.first + m.count);
    std::sort(quietSorted_.begin(), quietSorted_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    quietSorted_.erase(std::unique(quietSorted_.begin(), quietSorted_.end(),
                                   [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                       quietSorted_.end());
    quietSortedFrom_ = quietManifolds_;
}

bool ContactTracker::AllQuietAsBefore(const btDispatcher& dispatcher, bool bodiesSlept) const {
    const int manifolds = dispatcher.getNumManifolds();
    if (static_cast<std::size_t>(manifolds) != seen_.size()) return false;
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = const_cast<btDispatcher&>(dispatcher).getManifoldByIndexInternal(i);
        const Seen& last = seen_[static_cast<std::size_t>(i)];
        if (last.manifold != m || last.object0 != m->getBody0() || last.object1 != m->getBody1()) return false;
        // With every body asleep through the step, one of ours slept through it exactly when it is inactive now,
        // whatever its kind: no need to look up whose it is.
        if (bodiesSlept) {
            if (!TagOf(last.object0) || !TagOf(last.object1) || last.object0->isActive() || last.object1->isActive())
                return false;
        } else if (!physics_detail::SleptThroughStep(last.object0) ||
                   !physics_detail::SleptThroughStep(last.object1)) {
            return false;
        }
    }
    return true;
}

void ContactTracker::Update(btDispatcher& dispatcher, const CollisionFilter& filter, bool bodiesSlept) {
    // A world at rest as it was the step before: the same pairs, of which only triggers speak.
    if (allQuiet_ && AllQuietAsBefore(dispatcher, bodiesSlept)) {
        events_.clear();
        contacts_.clear();
        MakePrevious();
        for (const Pair& p : previous_)
            if (p.trigger) Emit(ContactEventType::TriggerStay, p, {0, 0, 0}, 0, 0);
        return;
    }
    samples_.clear();
    events_.clear();
    contacts_.clear();
    current_.clear();
    ranges_.clear();
    quietManifolds_.clear();

    std::uint32_t order = 0;
    const int manifolds = dispatcher.getNumManifolds();
    btPersistentManifold* const* all = dispatcher.getInternalManifoldPointer();
    // Each manifold's entry is read and then rewritten in place. A kept one keeps its pairs where they are in the
    // pool; one read afresh puts its pairs at the pool's end, and the pool drops what none names now and then.
    seen_.resize(static_cast<std::size_t>(manifolds));
    std::size_t named = 0;
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = all[i];
        Seen& seen = seen_[static_cast<std::size_t>(i)];
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (seen.manifold == m && seen.object0 == o0 && seen.object1 == o1 && SleptThroughStep(o0, seen.side0) &&
            SleptThroughStep(o1, seen.side1)) {
            if (!seen.quiet)
                for (std::uint32_t k = seen.first; k < seen.first + seen.count; ++k) seenPairs_[k].quiet = true;
            seen.quiet = true;
            quietManifolds_.push_back(m);
        } else {
            seen.manifold = m;
            seen.object0 = o0;
            seen.object1 = o1;
            seen.side0 = SideOf(o0);
            seen.side1 = SideOf(o1);
            seen.quiet = false;
            seen.first = static_cast<std::uint32_t>(seenPairs_.size());
            const std::size_t firstSample = samples_.size();
            Read(*m, filter, order);
            // The pairs it gave, once each, for the steps it stays untouched.
            for (std::size_t k = firstSample; k < samples_.size(); ++k) {
                const Sample& x = samples_[k];
                const auto begin = seenPairs_.begin() + seen.first;
                if (std::none_of(begin, seenPairs_.end(), [&](const Pair& p) { return p.key == x.key; }))
                    seenPairs_.push_back(MakePair(x.key, x.a, x.b, x.trigger));
            }
            seen.count = static_cast<std::uint32_t>(seenPairs_.size()) - seen.first;
        }
        named += seen.count;
    }
    if (seenPairs_.size() > 2 * named + 256) CompactPool();
    KeepQuietPairs();

    std::sort(samples_.begin(), samples_.end(), [](const Sample& x, const Sample& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });

    // The same kept pairs as the step before, which stayed as they were: they only stay again, and are walked
    // in their place among the others instead of being copied into this step's list and compared with the
    // last one's.
    const bool standing = quietVersion_ == previousVersion_;
    static const std::vector<Pair> kNone;
    const std::vector<Pair>& kept = standing ? quietSorted_ : kNone;
    const std::vector<Pair>& previous = standing ? previousSampled_ : previous_;

    // Pairs by key: groups of samples, merged with the kept pairs (a pair is never both) unless standing.
    std::size_t qi = 0;
    for (std::size_t i = 0; i < samples_.size() || (!standing && qi < quietSorted_.size());) {
        if (i == samples_.size() ||
            (!standing && qi < quietSorted_.size() && quietSorted_[qi].key < samples_[i].key)) {
            current_.push_back(quietSorted_[qi++]);
            ranges_.emplace_back(0, 0);
            continue;
        }
        std::size_t j = i;
        while (j < samples_.size() && samples_[j].key == samples_[i].key) ++j;
        current_.push_back(MakePair(samples_[i].key, samples_[i].a, samples_[i].b, samples_[i].trigger));
        ranges_.emplace_back(i, j);
        i = j;
    }

    auto emitCurrent = [&](std::size_t ci, bool entering) {
        const Pair& p = current_[ci];
        if (p.trigger) {
            Emit(entering ? ContactEventType::TriggerEnter : ContactEventType::TriggerStay, p, {0, 0, 0}, 0, 0);
            return;
        }
        // Resting pairs whose bodies all sleep stay in contact quietly.
        if (!entering && (p.quiet || (Asleep(p.a->body) && Asleep(p.b->body)))) return;
        const auto [from, to] = ranges_[ci];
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
    qi = 0;
    while (pi < previous.size() || ci < current_.size() || qi < kept.size()) {
        if (qi < kept.size() && (pi == previous.size() || kept[qi].key < previous[pi].key) &&
            (ci == current_.size() || kept[qi].key < current_[ci].key)) {
            if (kept[qi].trigger) Emit(ContactEventType::TriggerStay, kept[qi], {0, 0, 0}, 0, 0);
            ++qi;
        } else if (ci == current_.size() || (pi < previous.size() && previous[pi].key < current_[ci].key)) {
            emitExit(previous[pi++]);
        } else if (pi == previous.size() || current_[ci].key < previous[pi].key) {
            emitCurrent(ci++, true);
        } else {
            if (previous[pi].trigger != current_[ci].trigger) {
                emitExit(previous[pi]);
                emitCurrent(ci, true);
            } else {
                emitCurrent(ci, false);
            }
            ++pi;
            ++ci;
        }
    }
    if (standing) {
        previousSampled_.swap(current_);
        previousMade_ = false;
    } else {
        previousSampled_.clear();
        for (const Pair& p : current_)
            if (!p.quiet) previousSampled_.push_back(p);
        previous_.swap(current_);
        previousMade_ = true;
    }
    previousVersion_ = quietVersion_;
    // Kept pairs only, with every manifold seen as a quiet one: the next step may take the short road.
    allQuiet_ = samples_.empty() && seen_.size() == quietManifolds_.size();
}

}  // namespace engine::physics_detail
