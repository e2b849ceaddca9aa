#include "physics/PhysicsSystem.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/SceneWrites.h"
#include "engine/core/Transform.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"
#include "physics/WheelCollider.h"

namespace engine {

namespace {

// Change detection must see every change, however small: the engine's own == is approximate.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool Same(const JointSpring& a, const JointSpring& b) {
    return a.spring == b.spring && a.damper == b.damper && a.targetPosition == b.targetPosition;
}
bool Same(const WheelFrictionCurve& a, const WheelFrictionCurve& b) {
    return a.extremumSlip == b.extremumSlip && a.extremumValue == b.extremumValue &&
           a.asymptoteSlip == b.asymptoteSlip && a.asymptoteValue == b.asymptoteValue && a.stiffness == b.stiffness;
}

bool SameShape(const ColliderDesc& a, const ColliderDesc& b) {
    return a.shape == b.shape && Same(a.center, b.center) && Same(a.size, b.size) && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction && a.convex == b.convex && a.userData == b.userData;
}

bool SameWheel(const WheelDesc& a, const WheelDesc& b) {
    return Same(a.center, b.center) && a.radius == b.radius && a.mass == b.mass &&
           a.wheelDampingRate == b.wheelDampingRate && a.suspensionDistance == b.suspensionDistance &&
           a.forceAppPointDistance == b.forceAppPointDistance && Same(a.suspensionSpring, b.suspensionSpring) &&
           Same(a.forwardFriction, b.forwardFriction) && Same(a.sidewaysFriction, b.sidewaysFriction) &&
           a.layer == b.layer;
}

// World pose and scale; objects at the root (most bodies) answer from their local values without a call.
Vector3 WorldPosition(const Transform* t) { return t->parent() ? t->position() : t->localPosition(); }
Quaternion WorldRotation(const Transform* t) { return t->parent() ? t->rotation() : t->localRotation(); }
Vector3 WorldScale(const Transform* t) { return t->parent() ? t->lossyScale() : t->localScale(); }

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
bool SameBits(const Vector3& a, const Vector3& b) {
    return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z);
}
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z) &&
           Bits(a.w) == Bits(b.w);
}
bool SameBits(const JointSpring& a, const JointSpring& b) {
    return Bits(a.spring) == Bits(b.spring) && Bits(a.damper) == Bits(b.damper) &&
           Bits(a.targetPosition) == Bits(b.targetPosition);
}
bool SameBits(const WheelFrictionCurve& a, const WheelFrictionCurve& b) {
    return Bits(a.extremumSlip) == Bits(b.extremumSlip) && Bits(a.extremumValue) == Bits(b.extremumValue) &&
           Bits(a.asymptoteSlip) == Bits(b.asymptoteSlip) &&
           Bits(a.asymptoteValue) == Bits(b.asymptoteValue) &&
           Bits(a.stiffness) == Bits(b.stiffness);
}

// Bit for bit, a word at a time: blocks are a few words, and a library call would cost more than the compare.
bool SameBytes(const std::byte* a, const std::byte* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    for (; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Bit for bit, a block of 16-byte words known at compile time: no early exit, so that it is taken a vector
// at a time (the compiler's generic vectors: SSE2 or NEON, both always there on our targets).
template <std::size_t N>
bool SameBlock(const std::byte* a, const std::byte* b) {
    static_assert(N % 16 == 0);
    using Word = std::uint64_t __attribute__((vector_size(16)));
    Word diff = {0, 0};
    for (std::size_t i = 0; i < N; i += 16) {
        Word x, y;
        std::memcpy(&x, a + i, 16);
        std::memcpy(&y, b + i, 16);
        diff |= x ^ y;
    }
    return (diff[0] | diff[1]) == 0;
}

// Asks for the cache lines of a block the next checks will read.
void Prefetch(const std::byte* p, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; i += 64) __builtin_prefetch(p + i);
}

// The Transform version to keep once a pose taken from it has been applied. A pose holding a NaN never
// equals itself, so it is compared and applied again every step: it keeps 0, which means "look again".
std::uint64_t VersionOf(const Transform* t, const Vector3& p, const Quaternion& q) {
    return Same(p, p) && Same(q, q) ? t->changeVersion() : 0;
}

// The fields SameShape compares, as a fresh description has them, so one description serves every check.
void ResetShape(ColliderDesc& d) {
    static const ColliderDesc fresh;
    d.shape = fresh.shape;
    d.center = fresh.center;
    d.size = fresh.size;
    d.radius = fresh.radius;
    d.height = fresh.height;
    d.direction = fresh.direction;
    d.convex = fresh.convex;
    d.userData = fresh.userData;
    d.vertices.clear();
    d.indices.clear();
}

// Pose of a point and frame of t in the unscaled frame of its ancestor, composed from the local values so
// that it does not drift while the ancestor moves. False when t is not below the ancestor: the pose then
// depends on more than t's own chain of parents.
bool PoseIn(const Transform* ancestor, const Transform* t, Vector3 local, Vector3& p, Quaternion& q) {
    p = local;
    q = Quaternion::identity();
    const Transform* x = t;
    for (; x && x != ancestor; x = x->parent()) {
        p = x->localRotation() * Vector3::Scale(x->localScale(), p) + x->localPosition();
        q = x->localRotation() * q;
    }
    if (!x) {  // not below the ancestor after all: go through the world
        const Quaternion inv = Quaternion::Inverse(ancestor->rotation());
        p = inv * (t->TransformPoint(local) - ancestor->position());
        q = inv * t->rotation();
        return false;
    }
    p = Vector3::Scale(ancestor->lossyScale(), p);
    return true;
}

constexpr std::uint8_t ContactBit(ContactEventType type) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(type));
}
static_assert(ContactBit(ContactEventType::TriggerEnter) == Component::kTriggerEnterBit &&
              ContactBit(ContactEventType::TriggerStay) == Component::kTriggerStayBit &&
              ContactBit(ContactEventType::TriggerExit) == Component::kTriggerExitBit &&
              ContactBit(ContactEventType::CollisionEnter) == Component::kCollisionEnterBit &&
              ContactBit(ContactEventType::CollisionStay) == Component::kCollisionStayBit &&
              ContactBit(ContactEventType::CollisionExit) == Component::kCollisionExitBit);

// Every component that hears about a contact of collider r: those on its object and on its body's object
// that implement the callback (the others' base version would do nothing).
void Receivers(const Collider* r, const Rigidbody* body, ContactEventType type,
               std::vector<Ref<Component>>& out) {
    out.clear();
    const std::uint8_t bit = ContactBit(type);
    auto add = [&out](Component* c) { out.emplace_back(c); };
    r->gameObject()->EachContactListener(bit, add);
    if (body && body->gameObject() != r->gameObject()) body->gameObject()->EachContactListener(bit, add);
}

}  // namespace

template <class T>
void PhysicsSystem::AddSlot(std::vector<T*>& list, T* item) {
    if (item->slot_ != SIZE_MAX) return;
    item->slot_ = list.size();
    list.push_back(item);
}

template <class T>
void PhysicsSystem::RemoveSlot(std::vector<T*>& list, T* item) {
    const std::size_t i = item->slot_;
    if (i == SIZE_MAX || i >= list.size() || list[i] != item) return;
    list[i] = list.back();
    list[i]->slot_ = i;
    list.pop_back();
    item->slot_ = SIZE_MAX;
}

template <class T, class Id>
void PhysicsSystem::Map(std::vector<T*>& byId, Id id, T* item) {
    if (id.value >= byId.size()) {
        if (!item) return;
        byId.resize(id.value + 1, nullptr);
    }
    byId[id.value] = item;
}

PhysicsSystem::PhysicsSystem() = default;
PhysicsSystem::~PhysicsSystem() {
    // Components outliving the system (engine teardown) must not reach back into it.
    for (Rigidbody* rb : bodies_) rb->id_ = kInvalidId, rb->slot_ = SIZE_MAX;
    for (Collider* c : colliders_) c->id_ = kInvalidId, c->body_ = nullptr, c->slot_ = SIZE_MAX;
    for (WheelCollider* w : wheels_) w->id_ = kInvalidId, w->body_ = nullptr, w->slot_ = SIZE_MAX;
}

PhysicsSystem* PhysicsSystem::Find(Engine& engine) { return engine.GetSystem<PhysicsSystem>(); }

PhysicsSystem& PhysicsSystem::Of(Engine& engine) {
    if (PhysicsSystem* s = engine.GetSystem<PhysicsSystem>()) return *s;
    return *engine.AddSystem(std::make_unique<PhysicsSystem>());
}

PhysicsSystem& PhysicsSystem::Current() { return Of(Engine::Current()); }

Collider* PhysicsSystem::ColliderOf(ColliderId id) const {
    return id.value < colliderById_.size() ? colliderById_[id.value] : nullptr;
}

Rigidbody* PhysicsSystem::RigidbodyOf(BodyId id) const {
    return id.value < bodyById_.size() ? bodyById_[id.value] : nullptr;
}

RaycastHit PhysicsSystem::MakeHit(const RayHit& h) const {
    RaycastHit r;
    r.collider = ColliderOf(h.collider);
    r.point = h.point;
    r.normal = h.normal;
    r.distance = h.distance;
    if (r.collider) {
        r.rigidbody = r.collider->attachedRigidbody();
        r.transform = r.rigidbody ? r.rigidbody->transform() : r.collider->transform();
    }
    return r;
}

Rigidbody* PhysicsSystem::NearestBody(const Component* c) const {
    for (GameObject* g = c->gameObject(); g; g = g->ParentObject())
        for (auto& comp : g->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->id_ != kInvalidId) return rb;
    return nullptr;
}

// ---------------------------------------------------------------- bodies

void PhysicsSystem::AddRigidbody(Rigidbody* rb) {
    if (rb->id_ != kInvalidId) return;
    Transform* t = rb->transform();
    BodyDesc d;
    d.type = rb->isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    d.position = t->position();
    d.rotation = t->rotation();
    d.mass = rb->mass;
    d.drag = rb->drag;
    d.angularDrag = rb->angularDrag;
    d.useGravity = rb->useGravity;
    d.constraints = rb->constraints;
    d.interpolation = rb->interpolation;
    d.maxAngularVelocity = rb->maxAngularVelocity;
    d.layer = rb->gameObject()->layer();
    rb->id_ = world_.CreateBody(d);
    if (rb->id_ == kInvalidId) return;
    rb->appliedMass_ = rb->mass;
    rb->appliedDrag_ = rb->drag;
    rb->appliedAngularDrag_ = rb->angularDrag;
    rb->appliedGravity_ = rb->useGravity;
    rb->appliedKinematic_ = rb->isKinematic;
    rb->appliedConstraints_ = rb->constraints;
    rb->appliedInterpolation_ = rb->interpolation;
    rb->appliedMaxAngular_ = rb->maxAngularVelocity;
    rb->appliedLayer_ = d.layer;
    rb->syncedPosition_ = d.position;
    rb->syncedRotation_ = d.rotation;
    rb->syncedVersion_ = VersionOf(t, d.position, d.rotation);
    AddSlot(bodies_, rb);
    bodyPolls_.resize(bodies_.size());
    bodyPolls_[rb->slot_] = BodyPoll{};
    bodyPolls_[rb->slot_].transform = t;
    bodyIds_.resize(bodies_.size());
    bodyIds_[rb->slot_] = rb->id_;
    leftVersions_.resize(bodies_.size());
    leftVersions_[rb->slot_] = 0;
    Map(bodyById_, rb->id_, rb);

    // Colliders and wheels below that were enabled first now move with this body.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->slot_ != SIZE_MAX && c->body_ != rb && NearestBody(c) == rb) BuildCollider(c);
    for (WheelCollider* w : rb->gameObject()->GetComponentsInChildren<WheelCollider>(true))
        if (w->slot_ != SIZE_MAX && w->body_ != rb && NearestBody(w) == rb) {
            DropWheel(w);
            AttachWheel(w);
        }
}

void PhysicsSystem::RemoveRigidbody(Rigidbody* rb) {
    if (rb->id_ == kInvalidId) return;
    std::vector<Collider*> orphans;
    for (Collider* c : colliders_)
        if (c->body_ == rb) orphans.push_back(c);
    for (WheelCollider* w : wheels_)
        if (w->body_ == rb) w->id_ = kInvalidId, w->body_ = nullptr, Unhand(w);
    // The backend takes the body's colliders and wheels with it, without exit events.
    world_.DestroyBody(rb->id_);
    Map(bodyById_, rb->id_, static_cast<Rigidbody*>(nullptr));
    rb->id_ = kInvalidId;
    const std::size_t gap = rb->slot_;
    RemoveSlot(bodies_, rb);
    // The handles follow the list: the body moved into the gap, if any, brings its own.
    if (gap < bodies_.size())
        bodyIds_[gap] = bodies_[gap]->id_, leftVersions_[gap] = 0, bodyPolls_[gap] = bodyPolls_.back();
    bodyIds_.resize(bodies_.size());
    bodyPolls_.resize(bodies_.size());
    leftVersions_.resize(bodies_.size());
    for (Collider* c : orphans) {
        Map(colliderById_, c->id_, static_cast<Collider*>(nullptr));
        c->id_ = kInvalidId;
        c->body_ = nullptr;
        // Colliders staying in the scene fall back to a body further up, or become static.
        if (c->isActiveAndEnabled() && !c->IsDestroyRequested() && !c->gameObject()->IsDestroyRequested())
            BuildCollider(c);
    }
}

void PhysicsSystem::Teleport(Rigidbody* rb, const Vector3* p, const Quaternion* q) {
    Transform* t = rb->transform();
    if (p) {
        world_.SetPosition(rb->id_, *p);
        t->set_position(*p);
    }
    if (q) {
        world_.SetRotation(rb->id_, *q);
        t->set_rotation(*q);
    }
    rb->syncedPosition_ = t->position();
    rb->syncedRotation_ = t->rotation();
    rb->syncedVersion_ = VersionOf(t, rb->syncedPosition_, rb->syncedRotation_);
}

namespace {
// The plain fields of a body, declared one after another.
const std::byte* PlainFields(const Rigidbody* rb) { return reinterpret_cast<const std::byte*>(&rb->mass); }
std::size_t PlainFieldBytes(const Rigidbody* rb) {
    return static_cast<std::size_t>(reinterpret_cast<const std::byte*>(&rb->maxAngularVelocity + 1) - PlainFields(rb));
}
}  // namespace

inline bool PhysicsSystem::BodySettled(const Rigidbody* rb, const BodyPoll& poll, SceneSince since) {
    if (!poll.settled || !SameBytes(PlainFields(rb), poll.copy.data(), PlainFieldBytes(rb))) return false;
    if (since == SceneSince::Unchanged) return true;
    if (poll.transform->changeVersion() != rb->syncedVersion_) return false;
    // A layer set is a scene write: with only the write-back's since the last pass, the layer is the one
    // that pass found.
    return since == SceneSince::OnlyWriteBack || rb->gameObject()->layer() == rb->appliedLayer_;
}

void PhysicsSystem::SyncBody(Rigidbody* rb) {
    BodyPoll& poll = bodyPolls_[rb->slot_];
    poll.settled = false;
    const BodyId id = rb->id_;
    if (rb->mass != rb->appliedMass_) world_.SetMass(id, rb->appliedMass_ = rb->mass);
    if (rb->drag != rb->appliedDrag_) world_.SetDrag(id, rb->appliedDrag_ = rb->drag);
    if (rb->angularDrag != rb->appliedAngularDrag_) world_.SetAngularDrag(id, rb->appliedAngularDrag_ = rb->angularDrag);
    if (rb->useGravity != rb->appliedGravity_) world_.SetUseGravity(id, rb->appliedGravity_ = rb->useGravity);
    if (rb->isKinematic != rb->appliedKinematic_) world_.SetKinematic(id, rb->appliedKinematic_ = rb->isKinematic);
    if (rb->constraints != rb->appliedConstraints_) {
        rb->appliedConstraints_ = rb->constraints;
        world_.SetConstraints(id, rb->constraints);
    }
    if (rb->interpolation != rb->appliedInterpolation_)
        world_.SetInterpolation(id, rb->appliedInterpolation_ = rb->interpolation);
    if (rb->maxAngularVelocity != rb->appliedMaxAngular_)
        world_.SetMaxAngularVelocity(id, rb->appliedMaxAngular_ = rb->maxAngularVelocity);
    const int layer = rb->gameObject()->layer();
    if (layer != rb->appliedLayer_) world_.SetBodyLayer(id, rb->appliedLayer_ = layer);

    // Code that moved the Transform since the last step teleports the body.
    const Transform* t = rb->gameObject()->transform();
    if (t->changeVersion() != rb->syncedVersion_) {
        const Vector3 p = WorldPosition(t);
        const Quaternion q = WorldRotation(t);
        if (!Same(p, rb->syncedPosition_)) world_.SetPosition(id, rb->syncedPosition_ = p);
        if (!Same(q, rb->syncedRotation_)) world_.SetRotation(id, rb->syncedRotation_ = q);
        rb->syncedVersion_ = VersionOf(t, p, q);
    }
    // The world now holds what the fields say. Unless a value never equals itself (a NaN, handed over again
    // every step), keep what the next check would read.
    const bool same = rb->mass == rb->appliedMass_ && rb->drag == rb->appliedDrag_ &&
                      rb->angularDrag == rb->appliedAngularDrag_ && rb->maxAngularVelocity == rb->appliedMaxAngular_;
    const std::size_t bytes = PlainFieldBytes(rb);
    if (!same || rb->syncedVersion_ == 0 || bytes > poll.copy.size()) return;
    poll.settled = true;
    std::memcpy(poll.copy.data(), PlainFields(rb), bytes);
}

void PhysicsSystem::WriteBack() {
    writeBackClean_ = SceneWrites::Count() == sceneWritesSynced_;
    WriteBackPoses();
    writesAfterWriteBack_ = SceneWrites::Count();
}

void PhysicsSystem::WriteBackPoses() {
    if (world_.AwakeAfterStepCount() == 0) return;  // a world at rest: nothing moved
    Vector3 p;
    Quaternion q;
    // Whether every body that gave a pose was left as a later Unchanged would skip it: a root whose Transform
    // still stands at the version it synced and this pass left.
    bool leftClean = true;
    auto visit = [&](std::size_t i) {
        const PhysicsWorld::StepPose got = world_.TakeStepPose(bodyIds_[i], p, q);
        if (got == PhysicsWorld::StepPose::Asleep) return;  // neither side has moved
        Rigidbody* rb = bodies_[i];
        Transform* t = rb->transform();
        // A root left as it was last read or written, handed back the very same pose (a parked kinematic
        // body): the write would store the values it holds and only mark it, and its children, changed.
        // The world's Unchanged says the pose is the one the last write-back was handed; the Transform still
        // at the version that write-back left it at says nothing has read or written it since.
        if (!t->parent() && t->changeVersion() == rb->syncedVersion_) {
            if (got == PhysicsWorld::StepPose::Unchanged && leftVersions_[i] == rb->syncedVersion_) return;
            if (SameBits(p, rb->syncedPosition_) && SameBits(q, rb->syncedRotation_)) {
                leftVersions_[i] = rb->syncedVersion_;
                return;
            }
        }
        const std::uint64_t before = t->changeVersion();
        t->SetPositionAndRotation(p, q);
        rb->writtenFrom_ = before;
        rb->writtenTo_ = t->changeVersion();
        if (t->parent()) {
            rb->syncedPosition_ = t->position();
            rb->syncedRotation_ = t->rotation();
        } else {  // a root holds what it was given, as its world pose
            rb->syncedPosition_ = p;
            rb->syncedRotation_ = q;
        }
        rb->syncedVersion_ = VersionOf(t, rb->syncedPosition_, rb->syncedRotation_);
        leftVersions_[i] = rb->syncedVersion_;
        leftClean = leftClean && !t->parent() && t->changeVersion() == rb->syncedVersion_;
    };
    // A body the world does not name gives Asleep, or Unchanged as it has since the pass that last visited
    // it. With the same bodies and nothing written to the scene since the last pass, and that pass (and the
    // ones before it, by the same rule) leaving every body clean, such a body would be skipped again. Worth
    // it while the named ones are few: sorting them costs more than asking every body when most are named.
    const std::span<const std::uint32_t> named = world_.StepPoseCandidates();
    const bool candidatesOnly =
        writeBackLeftClean_ && !world_.WalksEveryBody() && named.size() * 2 <= bodyIds_.size() &&
        SceneWrites::Count() == writesAfterWriteBack_ && world_.BodySetRevision() == writeBackBodySet_;
    if (candidatesOnly) {
        writeBackSlots_.clear();
        for (const std::uint32_t id : named)
            if (const Rigidbody* rb = RigidbodyOf(BodyId{id}); rb && rb->slot_ < bodies_.size())
                writeBackSlots_.push_back(rb->slot_);
        std::sort(writeBackSlots_.begin(), writeBackSlots_.end());  // body-list order
        writeBackSlots_.erase(std::unique(writeBackSlots_.begin(), writeBackSlots_.end()),
                              writeBackSlots_.end());
        for (const std::size_t i : writeBackSlots_) visit(i);
    } else {
        for (std::size_t i = 0; i < bodyIds_.size(); ++i) visit(i);
    }
    writeBackLeftClean_ = leftClean;
    writeBackBodySet_ = world_.BodySetRevision();
}

// ---------------------------------------------------------------- colliders

void PhysicsSystem::AddCollider(Collider* c) {
    const std::size_t n = colliders_.size();
    AddSlot(colliders_, c);
    if (colliders_.size() != n) {
        colliderPolls_.emplace_back();
        colliderPolls_.back().shape = reinterpret_cast<const std::byte*>(c) + c->shapeOffset_;
    }
    BuildCollider(c);
}

void PhysicsSystem::RemoveCollider(Collider* c) {
    DropCollider(c);
    const std::size_t n = colliders_.size(), gap = c->slot_;
    RemoveSlot(colliders_, c);
    if (colliders_.size() == n) return;
    // The poll follows its collider: the one moved into the gap, if any, brings its own.
    if (gap < colliders_.size()) colliderPolls_[gap] = colliderPolls_.back();
    colliderPolls_.pop_back();
}

void PhysicsSystem::Unsettle(Collider* c) {
    if (c->slot_ < colliderPolls_.size()) colliderPolls_[c->slot_].settled = false;
}

void PhysicsSystem::DropCollider(Collider* c) {
    if (c->id_ != kInvalidId) {
        world_.DestroyCollider(c->id_);
        Map(colliderById_, c->id_, static_cast<Collider*>(nullptr));
    }
    c->id_ = kInvalidId;
    c->body_ = nullptr;
    c->seenVersion_ = 0;
    Unsettle(c);
}

void PhysicsSystem::BuildCollider(Collider* c) {
    DropCollider(c);
    Rigidbody* rb = NearestBody(c);
    const Transform* t = c->transform();
    const Vector3 scale = WorldScale(t);  // as the step's check reads it, so an unchanged scale compares equal
    ColliderDesc d;
    c->Describe(d, scale, true);
    const Vector3 wp = t->position();
    const Quaternion wq = t->rotation();
    std::uint64_t version = t->changeVersion();
    if (!rb) {
        d.position = wp;
        d.rotation = wq;
        version = VersionOf(t, wp, wq);
    } else if (rb->gameObject() != c->gameObject()) {
        const bool below = PoseIn(rb->transform(), t, Vector3{}, d.position, d.rotation);
        version = below ? VersionOf(t, d.position, d.rotation) : 0;
    }
    d.isTrigger = c->isTrigger;
    d.layer = c->gameObject()->layer();
    d.friction = c->friction;
    d.bounciness = c->bounciness;
    c->id_ = world_.CreateCollider(rb ? rb->id_ : kNoBody, d);
    if (c->id_ == kInvalidId) {
        Debug::LogError(std::string(c->TypeName()) + " on '" + c->gameObject()->Path() +
                        "' has no usable shape (a mesh needs vertices and triangles within range)");
    } else {
        c->body_ = rb;
        Map(colliderById_, c->id_, c);
    }
    d.vertices.clear();
    d.indices.clear();
    c->built_ = std::move(d);
    c->builtScale_ = scale;
    c->lastPosition_ = wp;
    c->lastRotation_ = wq;
    c->seenScale_ = scale;
    c->seenVersion_ = version;
}

inline bool PhysicsSystem::ColliderSettled(Collider* c, ColliderPoll& poll, SceneSince since) {
    static_assert(sizeof(poll.copy) == Collider::kMaxShapeBytes);
    if (!poll.settled || c->isTrigger != poll.trigger || Bits(c->friction) != poll.friction ||
        Bits(c->bounciness) != poll.bounciness || !SameBytes(poll.shape, poll.copy.data(), c->shapeBytes_))
        return false;
    if (since == SceneSince::Unchanged) return true;
    const Transform* bt = poll.bodyTransform;
    if (since == SceneSince::OnlyWriteBack && (!bt || bt->changeVersion() == poll.bodyVersion)) return true;
    return ColliderStayed(c, poll);
}

bool PhysicsSystem::ColliderStayed(Collider* c, ColliderPoll& poll) {
    const Transform* bt = poll.bodyTransform;
    const Rigidbody* rb = c->body_;
    const GameObject* go = c->gameObject();
    if (go->layer() != c->settledLayer_) return false;
    const Transform* t = go->transform();
    const std::uint64_t version = t->changeVersion();
    if (version == c->seenVersion_) {
        if (bt) poll.bodyVersion = bt->changeVersion();
        return true;
    }
    // Moved only by its own body's write-back: a root's new pose, which a collider on the body's object
    // follows with the body and which leaves the root's scale, so its shape, as it was.
    if (!rb || rb->gameObject() != go || t->parent() || c->seenVersion_ != rb->writtenFrom_ ||
        version != rb->writtenTo_)
        return false;
    c->seenVersion_ = poll.bodyVersion = version;
    return true;
}

void PhysicsSystem::SyncCollider(Collider* c) {
    // The fields are compared every step; the Transform only when it has changed.
    Unsettle(c);
    const Transform* t = c->gameObject()->transform();
    const std::uint64_t version = t->changeVersion();
    const bool moved = version != c->seenVersion_;
    if (moved) c->seenScale_ = WorldScale(t);
    ColliderDesc& d = shapeCheck_;
    ResetShape(d);
    c->Describe(d, c->seenScale_, false);
    ColliderDesc& b = c->built_;
    // A mesh's shape fields leave its scaled vertices out: a new scale builds it again.
    if (!SameShape(d, b) || !Same(c->seenScale_, c->builtScale_)) {
        BuildCollider(c);
        return;
    }
    if (c->id_ == kInvalidId) return;
    const ColliderId id = c->id_;
    if (c->isTrigger != b.isTrigger) world_.SetColliderTrigger(id, b.isTrigger = c->isTrigger);
    const int layer = c->gameObject()->layer();
    if (layer != b.layer) world_.SetColliderLayer(id, b.layer = layer);
    if (c->friction != b.friction || c->bounciness != b.bounciness)
        world_.SetColliderMaterial(id, b.friction = c->friction, b.bounciness = c->bounciness);
    if (moved) {
        if (!c->body_) {
            const Vector3 wp = WorldPosition(t);
            const Quaternion wq = WorldRotation(t);
            if (!Same(wp, c->lastPosition_) || !Same(wq, c->lastRotation_)) {
                world_.SetColliderPose(id, wp, wq);
                c->lastPosition_ = wp;
                c->lastRotation_ = wq;
            }
            c->seenVersion_ = VersionOf(t, wp, wq);
        } else if (c->body_->gameObject() != c->gameObject()) {
            Vector3 p;
            Quaternion q;
            const bool below = PoseIn(c->body_->transform(), t, Vector3{}, p, q);
            if (!Same(p, b.position) || !Same(q, b.rotation)) world_.SetColliderPose(id, b.position = p, b.rotation = q);
            c->seenVersion_ = below ? VersionOf(t, p, q) : 0;
        } else {
            c->seenVersion_ = version;
        }
    }
    // The world now holds what the fields say. Unless a value never equals itself (a NaN, handed over again
    // every step) or the shape cannot be told unchanged by its bits, keep what the next check would read.
    if (c->shapeBytes_ == 0 || c->seenVersion_ == 0 || c->friction != b.friction || c->bounciness != b.bounciness)
        return;
    ColliderPoll& poll = colliderPolls_[c->slot_];
    poll.settled = true;
    poll.bodyTransform = c->body_ ? c->body_->transform() : nullptr;
    poll.bodyVersion = poll.bodyTransform ? poll.bodyTransform->changeVersion() : 0;
    poll.trigger = c->isTrigger;
    c->settledLayer_ = layer;
    poll.friction = Bits(c->friction);
    poll.bounciness = Bits(c->bounciness);
    std::memcpy(poll.copy.data(), poll.shape, c->shapeBytes_);
}

// ---------------------------------------------------------------- wheels

void PhysicsSystem::AddWheel(WheelCollider* w) {
    const std::size_t n = wheels_.size();
    AddSlot(wheels_, w);
    if (wheels_.size() != n) {
        wheelPolls_.emplace_back();
        wheelPolls_.back().fields = reinterpret_cast<const std::byte*>(&w->center);
    }
    AttachWheel(w);
}

void PhysicsSystem::RemoveWheel(WheelCollider* w) {
    DropWheel(w);
    const std::size_t n = wheels_.size(), gap = w->slot_;
    RemoveSlot(wheels_, w);
    if (wheels_.size() == n) return;
    // The poll follows its wheel: the one moved into the gap, if any, brings its own.
    if (gap < wheels_.size()) wheelPolls_[gap] = wheelPolls_.back();
    wheelPolls_.pop_back();
}

void PhysicsSystem::Unhand(WheelCollider* w) {
    if (w->slot_ < wheelPolls_.size()) wheelPolls_[w->slot_].handed = false;
}

void PhysicsSystem::DropWheel(WheelCollider* w) {
    if (w->id_ != kInvalidId) world_.DestroyWheel(w->id_);
    w->id_ = kInvalidId;
    w->body_ = nullptr;
    Unhand(w);
}

namespace {
WheelDesc DescribeWheel(const WheelCollider* w, const Rigidbody* rb) {
    WheelDesc d;
    Quaternion unused;
    PoseIn(rb->transform(), w->transform(), w->center, d.center, unused);
    d.radius = w->radius;
    d.mass = w->mass;
    d.wheelDampingRate = w->wheelDampingRate;
    d.suspensionDistance = w->suspensionDistance;
    d.forceAppPointDistance = w->forceAppPointDistance;
    d.suspensionSpring = w->suspensionSpring;
    d.forwardFriction = w->forwardFriction;
    d.sidewaysFriction = w->sidewaysFriction;
    d.layer = w->gameObject()->layer();
    return d;
}
}  // namespace

void PhysicsSystem::AttachWheel(WheelCollider* w) {
    if (w->id_ != kInvalidId) return;
    Unhand(w);  // a new wheel in the world holds nothing handed over before
    Rigidbody* rb = NearestBody(w);
    if (!rb) return;  // waits for a body; retried every step
    w->id_ = world_.CreateWheel(rb->id_, DescribeWheel(w, rb));
    if (w->id_ == kInvalidId) return;
    w->body_ = rb;
    world_.SetMotorTorque(w->id_, w->motorTorque);
    world_.SetBrakeTorque(w->id_, w->brakeTorque);
    world_.SetSteerAngle(w->id_, w->steerAngle);
}

bool PhysicsSystem::WheelSettled(const WheelCollider* w, const WheelPoll& poll, SceneSince since) {
    static_assert(sizeof(poll.copy) == WheelCollider::kFieldBytes);
    if (!poll.handed || !SameBlock<WheelCollider::kFieldBytes>(poll.fields, poll.copy.data())) return false;
    if (since == SceneSince::Unchanged) return true;
    // The wheel lies below its body: what moved its Transform moved the body's too.
    const bool bodyStill = poll.bodyTransform->changeVersion() == poll.bodyVersion;
    if (since == SceneSince::OnlyWriteBack) return bodyStill;
    const GameObject* go = w->gameObject();
    return bodyStill && go->transform()->changeVersion() == w->describedVersion_ &&
           go->layer() == w->described_.layer;
}

void PhysicsSystem::SyncWheel(WheelCollider* w) {
    wheelPolls_[w->slot_].handed = false;
    if (w->id_ == kInvalidId) {
        AttachWheel(w);
        if (w->id_ == kInvalidId) return;
    }
    const Transform* t = w->transform();
    const Transform* bt = w->body_->transform();
    const WheelDesc& last = w->described_;
    // The fields are compared every step; where the mount point lies only when a Transform has changed.
    const bool unchanged = w->describedBody_ == w->body_ && w->describedVersion_ == t->changeVersion() &&
                           w->describedBodyVersion_ == bt->changeVersion() &&
                           SameBits(w->describedCenter_, w->center) && Bits(last.radius) == Bits(w->radius) &&
                           Bits(last.mass) == Bits(w->mass) &&
                           Bits(last.wheelDampingRate) == Bits(w->wheelDampingRate) &&
                           Bits(last.suspensionDistance) == Bits(w->suspensionDistance) &&
                           Bits(last.forceAppPointDistance) == Bits(w->forceAppPointDistance) &&
                           SameBits(last.suspensionSpring, w->suspensionSpring) &&
                           SameBits(last.forwardFriction, w->forwardFriction) &&
                           SameBits(last.sidewaysFriction, w->sidewaysFriction) &&
                           last.layer == w->gameObject()->layer();
    if (!unchanged) {
        w->described_ = DescribeWheel(w, w->body_);
        w->describedCenter_ = w->center;
        w->describedBody_ = w->body_;
        w->describedVersion_ = t->changeVersion();
        w->describedBodyVersion_ = bt->changeVersion();
    }
    const WheelDesc& d = w->described_;
    WheelDesc current = world_.GetWheelDesc(w->id_);
    if (!SameWheel(d, current)) {
        WheelDesc next = d;
        next.sprungMass = current.sprungMass;
        next.enabled = current.enabled;
        next.userData = current.userData;
        world_.SetWheelDesc(w->id_, next);
    }
    world_.SetMotorTorque(w->id_, w->motorTorque);
    world_.SetBrakeTorque(w->id_, w->brakeTorque);
    world_.SetSteerAngle(w->id_, w->steerAngle);
    // The world now holds what the fields say; with no NaN anywhere, handing the same bits over again
    // would store the same values and wake nothing.
    if (!SameWheel(d, d) || w->motorTorque != w->motorTorque || w->brakeTorque != w->brakeTorque ||
        w->steerAngle != w->steerAngle)
        return;
    WheelPoll& poll = wheelPolls_[w->slot_];
    poll.handed = true;
    poll.bodyTransform = bt;
    poll.bodyVersion = bt->changeVersion();
    std::memcpy(poll.copy.data(), poll.fields, WheelCollider::kFieldBytes);
}

// ---------------------------------------------------------------- stepping

void PhysicsSystem::SyncToWorld() {
    // A settled body or collider left its Transform's version and its layer as they were when the last pass
    // began; with no scene write since, they still are, and only the fields need a look. The count is kept
    // from the start, so a write made during a pass makes the next one look everywhere.
    const std::uint64_t writes = SceneWrites::Count();
    ++passes_;
    const bool sceneUnchanged = writes == sceneWritesSynced_;
    // Or only the last write-back wrote it since: then whatever moved lies below a body it placed.
    // Without the skips, everything is looked at, as it would be after any write.
    const SceneSince since = !skipUnchanged_ ? SceneSince::Written
                             : sceneUnchanged ? SceneSince::Unchanged
                             : writeBackClean_ && writes == writesAfterWriteBack_ ? SceneSince::OnlyWriteBack
                                                                                  : SceneSince::Written;
    // A component's fields are mostly the first thing a pass reads of it, scattered on the heap: asked for a
    // few ahead, they arrive while the walk compares the ones before.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (i + kAhead < bodies_.size()) {
            __builtin_prefetch(&bodies_[i + kAhead]->mass);
            // Where a Transform keeps its change version (its first field): a hint, whatever the layout.
            __builtin_prefetch(reinterpret_cast<const std::byte*>(bodyPolls_[i + kAhead].transform) +
                               sizeof(Component));
        }
        if (BodySettled(bodies_[i], bodyPolls_[i], since)) continue;
        bodyPolls_[i].changedPass = passes_;
        SyncBody(bodies_[i]);
    }
    // By index: a rebuild may not reorder, but stay safe if a list grows.
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        if (i + kAhead < colliders_.size()) {
            __builtin_prefetch(&colliders_[i + kAhead]->isTrigger);
            __builtin_prefetch(colliderPolls_[i + kAhead].shape);
        }
        if (ColliderSettled(colliders_[i], colliderPolls_[i], since)) continue;
        colliderPolls_[i].changedPass = passes_;
        SyncCollider(colliders_[i]);
    }
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        if (i + kAhead < wheelPolls_.size())
            Prefetch(wheelPolls_[i + kAhead].fields, WheelCollider::kFieldBytes);
        const bool settled = WheelSettled(wheels_[i], wheelPolls_[i], since);
        if (!settled) wheelPolls_[i].changedPass = passes_;
        if (!settled || !skipUnchanged_) SyncWheel(wheels_[i]);
    }
    sceneWritesSynced_ = writes;
}

bool PhysicsSystem::FoundChanged(const Rigidbody* rb) const {
    return rb->slot_ < bodyPolls_.size() && bodyPolls_[rb->slot_].changedPass == passes_;
}

bool PhysicsSystem::FoundChanged(const Collider* c) const {
    return c->slot_ < colliderPolls_.size() && colliderPolls_[c->slot_].changedPass == passes_;
}

bool PhysicsSystem::FoundChanged(const WheelCollider* w) const {
    return w->slot_ < wheelPolls_.size() && wheelPolls_[w->slot_].changedPass == passes_;
}

void PhysicsSystem::FixedStep(float dt) {
    SyncToWorld();
    world_.Step(dt);
    WriteBack();
    Deliver();
}

void PhysicsSystem::Deliver() {
    const std::vector<ContactEvent>& found = world_.Events();
    if (found.empty()) return;
    contacts_ = world_.Contacts();
    // Triggers before collisions, each enter, stay, exit; pair order kept within a kind. Six kinds, of which a
    // step has few (a world at rest: stays): one pass over the list for each kind it has keeps that order as a
    // stable sort would, without a sort's buffer or a count per kind kept in memory.
    unsigned kinds = 0;
    for (const ContactEvent& e : found) kinds |= 1u << static_cast<unsigned>(e.type);
    events_.resize(found.size());
    ContactEvent* out = events_.data();
    for (unsigned k = 0; kinds >> k; ++k) {
        if (!(kinds >> k & 1u)) continue;
        for (const ContactEvent& e : found)
            if (static_cast<unsigned>(e.type) == k) *out++ = e;
    }

    std::vector<Ref<Component>> receivers;
    // Whether collider self's side of a contact has receivers; a side found to have none is remembered.
    auto findReceivers = [&](ContactEventType type, ColliderId self, ColliderId otherId, Collider*& me,
                             Collider*& other) {
        me = ColliderOf(self);
        other = ColliderOf(otherId);
        if (!me || !other) return false;
        Receivers(me, me->attachedRigidbody(), type, receivers);
        if (!receivers.empty()) return true;
        silent_.MarkSilent(self, ContactBit(type), GameObject::ListenerEpoch());
        return false;
    };
    auto sendTrigger = [&](ContactEventType type, ColliderId self, ColliderId otherId) {
        Collider* me = nullptr;
        Collider* other = nullptr;
        if (!findReceivers(type, self, otherId, me, other)) return;
        Ref<Collider> otherRef(other);
        for (auto& r : receivers) {
            Component* c = r.get();
            Collider* o = otherRef.get();
            if (!c || !o) continue;
            if (type == ContactEventType::TriggerEnter)
                CallGuarded(c->gameObject(), "OnTriggerEnter", [&] { c->OnTriggerEnter(o); });
            else if (type == ContactEventType::TriggerStay)
                CallGuarded(c->gameObject(), "OnTriggerStay", [&] { c->OnTriggerStay(o); });
            else
                CallGuarded(c->gameObject(), "OnTriggerExit", [&] { c->OnTriggerExit(o); });
        }
    };
    auto sendCollision = [&](const ContactEvent& e, bool asA) {
        Collider* me = nullptr;
        Collider* other = nullptr;
        if (!findReceivers(e.type, asA ? e.colliderA : e.colliderB, asA ? e.colliderB : e.colliderA, me, other))
            return;
        const float sign = asA ? 1.0f : -1.0f;
        Collision col;
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        col.gameObject = other->gameObject();
        col.transform = col.rigidbody ? col.rigidbody->transform() : other->transform();
        col.relativeVelocity = e.relativeVelocity * -sign;
        col.impulse = e.impulse * sign;
        col.contacts.reserve(e.contactCount);
        for (std::uint32_t k = 0; k < e.contactCount; ++k) {
            ContactPoint p = contacts_[e.firstContact + k];
            p.normal = p.normal * sign;
            col.contacts.push_back(p);
        }
        Ref<Collider> otherRef(other);
        for (auto& r : receivers) {
            Component* c = r.get();
            if (!c || !otherRef) continue;
            if (e.type == ContactEventType::CollisionEnter)
                CallGuarded(c->gameObject(), "OnCollisionEnter", [&] { c->OnCollisionEnter(col); });
            else if (e.type == ContactEventType::CollisionStay)
                CallGuarded(c->gameObject(), "OnCollisionStay", [&] { c->OnCollisionStay(col); });
            else
                CallGuarded(c->gameObject(), "OnCollisionExit", [&] { c->OnCollisionExit(col); });
        }
    };

    // A side found silent is passed over: its receivers would be none. Asked afresh for each side, as a
    // callback may attach a component.
    auto silent = [&](ColliderId self, ContactEventType type) {
        return skipUnchanged_ && silent_.Silent(self, ContactBit(type), GameObject::ListenerEpoch());
    };
    for (const ContactEvent& e : events_) {
        if (e.IsTrigger()) {
            if (!silent(e.colliderA, e.type)) sendTrigger(e.type, e.colliderA, e.colliderB);
            if (!silent(e.colliderB, e.type)) sendTrigger(e.type, e.colliderB, e.colliderA);
        } else {
            if (!silent(e.colliderA, e.type)) sendCollision(e, true);
            if (!silent(e.colliderB, e.type)) sendCollision(e, false);
        }
    }
}

}  // namespace engine
