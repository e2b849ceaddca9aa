#pragma once
// The physics of one Engine: owns the world, keeps it in step with the scene's Rigidbody, Collider and
// WheelCollider components, steps it in the engine's fixed step and delivers the contact callbacks.
//
// Each fixed step: code changes (Transform moves, field writes) go to the world, the world steps once,
// poses go back to the Transforms, then trigger callbacks and collision callbacks follow, each in the
// order enter, stay, exit. Callbacks reach every component of the collider's object and of its body's
// object that implements them, enabled or not. An exception out of a callback is logged with the
// receiving object's path; the next receiver and the next contact still get theirs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "physics/PhysicsWorld.h"
#include "physics/RaycastHit.h"
#include "physics/SilentColliders.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class WheelCollider;

class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The engine's physics, created on first use.
    static PhysicsSystem& Of(Engine& engine);
    static PhysicsSystem& Current();
    // Null when the engine has none yet (nothing physical was created).
    static PhysicsSystem* Find(Engine& engine);

    PhysicsWorld& world() { return world_; }
    const PhysicsWorld& world() const { return world_; }

    void FixedStep(float dt) override;
    // On at first: a wheel whose fields, Transforms and layer are as last handed to the world is not handed
    // them again, and after a step whose write-back was the only scene write, a collider or wheel whose body
    // did not move is not looked at beyond its fields, nor a body's layer; a contact's side found to have no
    // receiver is passed over until a component is attached. Off hands every wheel over, looks at every
    // Transform and layer and delivers every contact every step, with the same results (for comparisons).
    void SetSkipUnchanged(bool skip) { skipUnchanged_ = skip; }

    // Lookups from backend handles; null for unknown or stale ones.
    Collider* ColliderOf(ColliderId id) const;
    Rigidbody* RigidbodyOf(BodyId id) const;

    // A query hit with its components.
    RaycastHit MakeHit(const RayHit& h) const;
    // Moves a body and its Transform at once (either part may be null).
    void Teleport(Rigidbody* rb, const Vector3* position, const Quaternion* rotation);

    // Pushes pending code changes (Transform moves, field writes) into the world; queries call it first.
    void SyncToWorld();
    // Whether the last of those passes found the object changed since it was last handed over (with the
    // skips off, what looking at everything found, though every wheel is handed over): for tests.
    bool FoundChanged(const Rigidbody* rb) const;
    bool FoundChanged(const Collider* c) const;
    bool FoundChanged(const WheelCollider* w) const;

    // --- component hooks ---
    void AddRigidbody(Rigidbody* rb);
    void RemoveRigidbody(Rigidbody* rb);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddWheel(WheelCollider* w);
    void RemoveWheel(WheelCollider* w);

private:
    template <class T>
    static void AddSlot(std::vector<T*>& list, T* item);
    template <class T>
    static void RemoveSlot(std::vector<T*>& list, T* item);
    template <class T, class Id>
    static void Map(std::vector<T*>& byId, Id id, T* item);
    Rigidbody* NearestBody(const Component* c) const;
    void BuildCollider(Collider* c);
    void DropCollider(Collider* c);
    void AttachWheel(WheelCollider* w);
    void DropWheel(WheelCollider* w);
    void SyncBody(Rigidbody* rb);
    // What can have moved since the last pass began: nothing; only what lies below a body the write-back
    // placed (so a collider or wheel whose body's Transform kept its version has not moved); anything.
    enum class SceneSince { Unchanged, OnlyWriteBack, Written };
    // What the per-step check of a body reads besides the body, one per body in the list's order: set by a
    // check that left the world as the fields say, with the bits of the plain fields. While they, the layer
    // and the Transform's version stay, the next check would find nothing to do.
    struct BodyPoll {
        const Transform* transform = nullptr;  // the body's own
        std::uint32_t changedPass = 0;         // the last pass that found it changed
        bool settled = false;
        std::array<std::byte, 28> copy{};
    };
    // Nothing the body's check reads has changed since a check left nothing to hand over. With the scene
    // unchanged since the last pass, its Transform and layer need no look; with only the write-back since,
    // its layer needs none.
    [[gnu::always_inline]] static bool BodySettled(const Rigidbody* rb, const BodyPoll& poll,
                                                   SceneSince since);
    void SyncCollider(Collider* c);
    // What the per-step check of a collider reads besides its fields, one per collider in the list's order.
    // Set by a check that left the world as the fields say, with the bits of every field it read, and the
    // body's Transform (null when static) with its version when the collider was last found settled: while
    // that stays and only the write-back has written the scene, the collider (below it) has not moved.
    struct alignas(64) ColliderPoll {
        const std::byte* shape = nullptr;  // the collider's shape fields
        const Transform* bodyTransform = nullptr;
        std::uint64_t bodyVersion = 0;
        std::uint32_t friction = 0, bounciness = 0;
        bool settled = false, trigger = false;
        std::array<std::byte, 24> copy{};  // of the shape fields
        std::uint32_t changedPass = 0;
    };
    // The same for a collider; one moved only by its body's write-back since takes that version as seen.
    [[gnu::always_inline]] static bool ColliderSettled(Collider* c, ColliderPoll& poll, SceneSince since);
    // Its Transform and layer, once the fields are found as they were: the rarer part, kept out of the walk.
    [[gnu::noinline]] static bool ColliderStayed(Collider* c, ColliderPoll& poll);
    void Unsettle(Collider* c);
    // What the per-step check of a wheel reads besides its public fields, one per wheel in the wheel list's
    // order, so that the walk streams through them. Set by a pass that left the world's wheel as the fields
    // say with none a NaN (which never compares equal, so it is handed over every step): while the fields
    // keep these bits and the Transform versions and the layer stay, a pass has nothing to do.
    struct alignas(64) WheelPoll {
        const std::byte* fields = nullptr;  // the wheel's public fields
        const Transform* bodyTransform = nullptr;
        alignas(16) std::array<std::byte, 96> copy{};
        std::uint64_t bodyVersion = 0;
        std::uint32_t changedPass = 0;
        bool handed = false;
    };
    // An unchanged wheel (the same field bits, Transform versions and layer as last handed over) costs one
    // compare of its fields; with the scene unchanged since the last pass, nothing else.
    static bool WheelSettled(const WheelCollider* w, const WheelPoll& poll, SceneSince since);
    void Unhand(WheelCollider* w);
    void SyncWheel(WheelCollider* w);
    void WriteBack();
    void WriteBackPoses();
    void Deliver();

    PhysicsWorld world_;
    std::vector<Rigidbody*> bodies_;  // registration order: the order of every per-step pass
    std::vector<BodyId> bodyIds_;     // their handles, in the same order: the write-back visits only the awake
    // In the same order: the Transform version the last write-back left each body's synced pose at, equal to
    // the world's (0: none yet, or since the body moved in the list).
    std::vector<std::uint64_t> leftVersions_;
    std::vector<BodyPoll> bodyPolls_;
    std::vector<Collider*> colliders_;
    std::vector<ColliderPoll> colliderPolls_;  // in the same order
    std::vector<WheelCollider*> wheels_;
    std::vector<WheelPoll> wheelPolls_;  // in the same order
    // Components by handle value (null where none): handles are small, dense and never reused.
    std::vector<Rigidbody*> bodyById_;
    std::vector<Collider*> colliderById_;
    ColliderDesc shapeCheck_;           // reused by every collider's per-step shape check
    bool skipUnchanged_ = true;
    std::uint64_t sceneWritesSynced_ = 0;  // SceneWrites::Count() when the last pass into the world began
    std::uint32_t passes_ = 0;             // passes into the world so far (wrapping)
    // Whether nothing but the step wrote the scene between that pass's start and the last write-back, and
    // the count just after it.
    bool writeBackClean_ = false;
    std::uint64_t writesAfterWriteBack_ = 0;
    // The last write-back left every body it was handed a pose for clean (see WriteBackPoses), with the
    // world's body set at this revision; the slots it visits, in order (scratch).
    bool writeBackLeftClean_ = false;
    std::uint64_t writeBackBodySet_ = 0;
    std::vector<std::size_t> writeBackSlots_;
    std::vector<ContactEvent> events_;  // copies: callbacks may change the world
    std::vector<ContactPoint> contacts_;
    SilentColliders silent_;  // the deliveries that would find no receiver
};

}  // namespace engine
