// Before every pass into the world, each body, collider and wheel is checked for what game code changed
// since it was last handed over. The check skips what it can prove unchanged (the Transform and layer
// after a pass nothing but the write-back followed, the fields' bits against a copy); its answers must be
// those of looking at everything, for every object, through every change the scene can see, and every
// write of every public field must be found, a NaN on every pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "BitRecords.h"
#include "CarRig.h"
#include "ChangeTimeline.h"
#include "PhysicsFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsSystem.h"
#include "physics/SphereCollider.h"

namespace physics_test {
namespace {

using namespace engine;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A parked kinematic car held by its brakes, with an entry trigger; a driven car heading for it; standing
// colliders of every kind; a plain object code moves (a scene write that touches nothing physical).
struct Yard {
    CarRig parked;
    CarRig driven;
    BoxCollider* parkedBox = nullptr;
    BoxCollider* entry = nullptr;
    BoxCollider* ground = nullptr;
    BoxCollider* wall = nullptr;
    SphereCollider* ball = nullptr;
    CapsuleCollider* pillar = nullptr;
    MeshCollider* rock = nullptr;  // no shape fields to compare: looked at on every pass
    BoxCollider* added = nullptr;  // a box added to the parked car later
    Rigidbody* crate = nullptr;
    Rigidbody* shuttle = nullptr;  // a kinematic body moved every step: the write-back writes the scene
    GameObject* marker = nullptr;
};

template <class T>
T* Standing(const char* name, Vector3 position) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(position);
    return go->AddComponent<T>();
}

Yard MakeYard() {
    Yard y;
    y.ground = Standing<BoxCollider>("Ground", {0, -0.5f, 0});
    y.ground->size = {200, 1, 200};
    y.parked = CarRig::Make("Parked", {0, 0.2f, 0});
    y.parked.body->set_isKinematic(true);
    y.parked.Drive(0, 1500, 0);
    y.parkedBox = y.parked.root->GetComponent<BoxCollider>();
    auto* entry = GameObject::Create("Entry");
    entry->transform()->SetParent(y.parked.root->transform(), false);
    entry->transform()->set_localPosition({0, 0.8f, -3.0f});
    y.entry = entry->AddComponent<BoxCollider>();
    y.entry->size = {2.5f, 1.5f, 1.5f};
    y.entry->isTrigger = true;
    y.driven = CarRig::Make("Driven", {0, 0.6f, -14});
    y.wall = Standing<BoxCollider>("Wall", {8, 1, 0});
    y.wall->size = {1, 2, 4};
    y.ball = Standing<SphereCollider>("Ball", {-8, 0.5f, 4});
    y.pillar = Standing<CapsuleCollider>("Pillar", {-8, 1, -4});
    y.rock = Standing<MeshCollider>("Rock", {-8, 0.5f, 10});
    y.rock->boxes = {MeshBox{{0, 0, 0}, {1, 1, 1}}};
    y.rock->MarkMeshChanged();
    y.shuttle = Standing<BoxCollider>("Shuttle", {30, 5, 30})->gameObject()->AddComponent<Rigidbody>();
    y.shuttle->set_isKinematic(true);
    y.marker = GameObject::Create("Marker");
    return y;
}

struct YardRun {
    explicit YardRun(bool skip) {
        physics = &PhysicsSystem::Of(engine);
        physics->SetSkipUnchanged(skip);
        yard = MakeYard();
    }
    // One frame; the shuttle glides on, so the step's write-back writes the scene.
    void Step() {
        const Vector3 p = yard.shuttle->position();
        yard.shuttle->MovePosition(p + Vector3{0.05f, 0, 0});
        engine.StepFrame();
    }

    StepEngine booted;
    Engine& engine = booted.engine;
    PhysicsSystem* physics = nullptr;
    Yard yard;
};

// ---------------------------------------------------------------- the answers through a timeline

using Change = physics_test::Change<Yard>;

const std::vector<Change> kChanges = {
    {10, "the same brake written again", [](Yard& y) { y.parked.Drive(0, 1500, 0); }},
    {15, "a plain object moved by code",
     [](Yard& y) {
         y.marker->transform()->set_position({1, 2, 3});
     }},
    {20, "the wall moved by code",
     [](Yard& y) {
         y.wall->transform()->set_position({8, 1, 1});
     }},
    {25, "the wall's layer", [](Yard& y) { y.wall->gameObject()->set_layer(3); }},
    {30, "the ball's radius", [](Yard& y) { y.ball->radius = 0.7f; }},
    {35, "the pillar lies down", [](Yard& y) { y.pillar->direction = 2; }},
    {40, "the parked car's mass", [](Yard& y) { y.parked.body->mass = 1500; }},
    {45, "the parked car moved by code",
     [](Yard& y) {
         y.parked.root->transform()->set_position({0, 0.2f, 0.5f});
     }},
    {50, "a wheel's spring", [](Yard& y) { y.parked.wheels[1]->suspensionSpring.spring = 30000; }},
    {55, "a wheel's object moved by code",
     [](Yard& y) {
         y.parked.wheels[0]->transform()->set_localPosition({-0.85f, 0.4f, 1.3f});
     }},
    {60, "the parked car's layer", [](Yard& y) { y.parked.root->set_layer(2); }},
    {62, "a wheel's layer", [](Yard& y) { y.parked.wheels[2]->gameObject()->set_layer(2); }},
    {65, "a box added to the parked car",
     [](Yard& y) {
         auto* go = GameObject::Create("Roof");
         go->transform()->SetParent(y.parked.root->transform(), false);
         go->transform()->set_localPosition({0, 1.4f, 0});
         y.added = go->AddComponent<BoxCollider>();
         y.added->size = {1.6f, 0.2f, 2.0f};
     }},
    {70, "the added box grows",
     [](Yard& y) {
         y.added->size = {1.6f, 0.3f, 2.0f};
     }},
    {75, "the added box disabled", [](Yard& y) { y.added->set_enabled(false); }},
    {78, "and enabled again", [](Yard& y) { y.added->set_enabled(true); }},
    {80, "a crate dropped on the parked car",
     [](Yard& y) {
         auto* box = Standing<BoxCollider>("Crate", {0, 3.0f, 0.5f});
         y.crate = box->gameObject()->AddComponent<Rigidbody>();
         y.crate->set_mass(50);
     }},
    {100, "a steer angle that is not a number", [](Yard& y) { y.parked.wheels[0]->steerAngle = kNaN; }},
    {103, "and a number again", [](Yard& y) { y.parked.wheels[0]->steerAngle = 0; }},
    {140, "the added box removed",
     [](Yard& y) {
         DestroyImmediate(y.added->gameObject());
         y.added = nullptr;
     }},
    {150, "the parked car's friction", [](Yard& y) { y.parkedBox->friction = 0.3f; }},
    {160, "the parked car made dynamic", [](Yard& y) { y.parked.body->set_isKinematic(false); }},
    {165, "and its brakes let go", [](Yard& y) { y.parked.Drive(0, 0, 0); }},
    {210, "the wall made a trigger", [](Yard& y) { y.wall->isTrigger = true; }},
};

// Every step: each object's answer, then what the world made of it. Also where the parked car ended.
StepRecords RunYard(bool skip, Vector3* parkedAtEnd = nullptr) {
    YardRun run(skip);
    Yard& y = run.yard;
    PhysicsSystem& physics = *run.physics;
    StepRecords steps;
    std::size_t next = 0;
    for (int step = 0; step < 260; ++step) {
        ApplyDue(kChanges, next, step, y);
        // The driven car pulls from step 20 on, into the entry trigger and the parked car.
        y.driven.Drive(step >= 20 ? 600.0f : 0.0f, 0, 0);
        run.Step();
        std::vector<std::uint32_t>& out = steps.emplace_back();
        for (Rigidbody* rb : {y.parked.body, y.driven.body, y.crate, y.shuttle}) {
            if (!rb) continue;
            out.push_back(physics.FoundChanged(rb) ? 1u : 0u);
            Push(out, rb->position());
            Push(out, rb->rotation());
        }
        for (Collider* c : std::initializer_list<Collider*>{y.ground, y.wall, y.ball, y.pillar, y.rock,
                                                            y.parkedBox, y.entry, y.added}) {
            if (!c) continue;
            out.push_back(physics.FoundChanged(c) ? 1u : 0u);
            const Bounds b = c->bounds();
            Push(out, b.center);
            Push(out, b.extents);
        }
        for (const CarRig* car : {&y.parked, &y.driven})
            for (const WheelCollider* w : car->wheels) {
                out.push_back(physics.FoundChanged(w) ? 1u : 0u);
                PushWheelHit(out, physics.world(), w->wheelId());
            }
    }
    if (parkedAtEnd) *parkedAtEnd = y.parked.body->position();
    return steps;
}

TEST(SettledPoll, AnswersAreThoseOfLookingAtEverythingThroughEveryChange) {
    Vector3 parked;
    const StepRecords skipping = RunYard(true, &parked);
    const StepRecords looking = RunYard(false);
    ExpectSameSteps(skipping, looking, kChanges);
    // The changes were felt: the parked car, made dynamic with its brakes off, was pushed on by the driven
    // one.
    EXPECT_GT(parked.z, 1.0f);
}

// ---------------------------------------------------------------- every public field

enum class Context {
    Unchanged,      // nothing has written the scene since the last pass
    OnlyWriteBack,  // only the step's write-back has
    Written,        // code has moved something too
};

struct FloatField {
    const char* name;
    std::function<float&(Yard&)> field;
    std::function<bool(const PhysicsSystem&, Yard&)> found;
    // A collider's shape: a new one is built, and the pass after takes it in as settled.
    bool rebuilds = false;
};

struct OtherField {
    const char* name;
    std::function<void(Yard&, bool changed)> write;  // changed: a new value; otherwise the original
    std::function<bool(const PhysicsSystem&, Yard&)> found;
    bool rebuilds = false;
    bool everyPass = false;  // never found settled
};

template <class T>
std::function<bool(const PhysicsSystem&, Yard&)> Found(T* (*of)(Yard&)) {
    return [of](const PhysicsSystem& p, Yard& y) { return p.FoundChanged(of(y)); };
}

Rigidbody* ParkedBody(Yard& y) { return y.parked.body; }
BoxCollider* ParkedBox(Yard& y) { return y.parkedBox; }
BoxCollider* Wall(Yard& y) { return y.wall; }
SphereCollider* Ball(Yard& y) { return y.ball; }
CapsuleCollider* Pillar(Yard& y) { return y.pillar; }
MeshCollider* Rock(Yard& y) { return y.rock; }
WheelCollider* Wheel(Yard& y) { return y.parked.wheels[1]; }

#define FIELD(of, expr)                                                                  \
    FloatField {                                                                         \
#of "." #expr, [](Yard & y) -> float& { return of(y)->expr; }, Found(&of), false \
    }
#define SHAPE(of, expr)                                                                 \
    FloatField {                                                                        \
#of "." #expr, [](Yard & y) -> float& { return of(y)->expr; }, Found(&of), true \
    }

const std::vector<FloatField> kFloatFields = {
    FIELD(ParkedBody, mass),
    FIELD(ParkedBody, drag),
    FIELD(ParkedBody, angularDrag),
    FIELD(ParkedBody, maxAngularVelocity),
    FIELD(ParkedBox, friction),
    FIELD(ParkedBox, bounciness),
    SHAPE(ParkedBox, center.x),
    SHAPE(ParkedBox, center.y),
    SHAPE(ParkedBox, size.z),
    FIELD(Wall, friction),
    FIELD(Wall, bounciness),
    SHAPE(Wall, center.x),
    SHAPE(Wall, center.y),
    SHAPE(Wall, center.z),
    SHAPE(Wall, size.x),
    SHAPE(Wall, size.y),
    SHAPE(Wall, size.z),
    SHAPE(Ball, center.x),
    SHAPE(Ball, center.y),
    SHAPE(Ball, center.z),
    SHAPE(Ball, radius),
    SHAPE(Pillar, center.x),
    SHAPE(Pillar, center.y),
    SHAPE(Pillar, center.z),
    SHAPE(Pillar, radius),
    SHAPE(Pillar, height),
    FIELD(Wheel, center.x),
    FIELD(Wheel, center.y),
    FIELD(Wheel, center.z),
    FIELD(Wheel, radius),
    FIELD(Wheel, mass),
    FIELD(Wheel, wheelDampingRate),
    FIELD(Wheel, suspensionDistance),
    FIELD(Wheel, forceAppPointDistance),
    FIELD(Wheel, suspensionSpring.spring),
    FIELD(Wheel, suspensionSpring.damper),
    FIELD(Wheel, suspensionSpring.targetPosition),
    FIELD(Wheel, forwardFriction.extremumSlip),
    FIELD(Wheel, forwardFriction.extremumValue),
    FIELD(Wheel, forwardFriction.asymptoteSlip),
    FIELD(Wheel, forwardFriction.asymptoteValue),
    FIELD(Wheel, forwardFriction.stiffness),
    FIELD(Wheel, sidewaysFriction.extremumSlip),
    FIELD(Wheel, sidewaysFriction.extremumValue),
    FIELD(Wheel, sidewaysFriction.asymptoteSlip),
    FIELD(Wheel, sidewaysFriction.asymptoteValue),
    FIELD(Wheel, sidewaysFriction.stiffness),
    FIELD(Wheel, motorTorque),
    FIELD(Wheel, brakeTorque),
    FIELD(Wheel, steerAngle),
};

#undef FIELD
#undef SHAPE

const std::vector<OtherField> kOtherFields = {
    {"ParkedBody.useGravity", [](Yard& y, bool c) { y.parked.body->useGravity = !c; }, Found(&ParkedBody)},
    {"ParkedBody.isKinematic", [](Yard& y, bool c) { y.parked.body->isKinematic = !c; }, Found(&ParkedBody)},
    {"ParkedBody.constraints",
     [](Yard& y, bool c) {
         y.parked.body->constraints = c ? RigidbodyConstraints::FreezeRotationY : RigidbodyConstraints::None;
     },
     Found(&ParkedBody)},
    {"ParkedBody.interpolation",
     [](Yard& y, bool c) {
         y.parked.body->interpolation =
             c ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None;
     },
     Found(&ParkedBody)},
    {"ParkedBox.isTrigger", [](Yard& y, bool c) { y.parkedBox->isTrigger = c; }, Found(&ParkedBox)},
    {"Wall.isTrigger", [](Yard& y, bool c) { y.wall->isTrigger = c; }, Found(&Wall)},
    {"Pillar.direction", [](Yard& y, bool c) { y.pillar->direction = c ? 0 : 1; }, Found(&Pillar), true},
    {"Rock untouched", [](Yard&, bool) {}, Found(&Rock), false, true},
    {"Rock.convex", [](Yard& y, bool c) { y.rock->convex = c; }, Found(&Rock), false, true},
    {"Rock.friction", [](Yard& y, bool c) { y.rock->friction = c ? 0.2f : 0.6f; }, Found(&Rock), false, true},
};

// Brings the scene to the context, then makes the write and passes into the world once.
void WriteIn(YardRun& run, Context context, const std::function<void()>& write) {
    run.Step();
    if (context == Context::Unchanged) run.physics->SyncToWorld();  // takes in the write-back
    if (context == Context::Written) run.yard.marker->transform()->Translate({0.01f, 0, 0});
    write();
    run.physics->SyncToWorld();
}

// What the passes found of one write, as "name: ... | ...": the pass after the write and the next two
// (nothing written between), then the same after the original value is written back.
using Passes = bool[6];
struct Answers {
    std::vector<std::string> got, expected;
    void Add(const std::string& what, const Passes& found, const Passes& want) {
        got.push_back(Line(what, found));
        expected.push_back(Line(what, want));
    }
    static std::string Line(const std::string& what, const Passes& f) {
        std::string line = what + ":";
        for (int i = 0; i < 6; ++i) line += std::string(i == 3 ? " |" : "") + (f[i] ? " found" : " -");
        return line;
    }
};

const Passes kUnchanged = {false, false, false, false, false, false};
const Passes kOnce = {true, false, false, true, false, false};
const Passes kEveryPass = {true, true, true, true, false, false};
// A new shape is built by one pass and taken in as settled by the next.
const Passes kRebuilt = {true, true, false, true, true, false};
const Passes kRebuiltEveryPass = {true, true, true, true, true, false};
const Passes kAlways = {true, true, true, true, true, true};

// A yard of its own for each field, settled; then each write in turn, in one context, with the answers each
// must give. A changed value is found once; a NaN never equals itself, so it is handed over, and found, on
// every pass until it goes.
class FieldWrites {
public:
    FieldWrites(bool skip, Context context) : skip_(skip), context_(context) {}

    void Float(const FloatField& f) {
        YardRun run(skip_);
        Settle(run);
        Yard& y = run.yard;
        const float original = f.field(y);
        auto found = [&] { return f.found(*run.physics, y); };
        auto restore = [&] { f.field(y) = original; };
        const std::string name = f.name;
        Note(
            run, name + " untouched", found, [] {}, [] {}, kUnchanged);
        Note(run, name + " the same bits", found, restore, restore, kUnchanged);
        Note(
            run, name + " a new value", found, [&] { f.field(y) = original * 1.5f + 0.25f; }, restore,
            f.rebuilds ? kRebuilt : kOnce);
        // Equal to the other zero, but not the same bits: handed over (to no effect) and settled at once.
        if (original == 0.0f)
            Note(
                run, name + " the other zero", found, [&] { f.field(y) = -original; }, restore, kOnce);
        Note(
            run, name + " NaN", found, [&] { f.field(y) = kNaN; }, restore,
            f.rebuilds ? kRebuiltEveryPass : kEveryPass);
    }

    void Other(const OtherField& f) {
        YardRun run(skip_);
        Settle(run);
        Yard& y = run.yard;
        Note(
            run, f.name, [&] { return f.found(*run.physics, y); }, [&] { f.write(y, true); },
            [&] { f.write(y, false); },
            f.everyPass  ? kAlways
            : f.rebuilds ? kRebuilt
                         : kOnce);
    }

    Answers answers;

private:
    static void Settle(YardRun& run) {
        for (int i = 0; i < 40; ++i) run.Step();  // the parked car settles on its brakes
    }
    void Note(YardRun& run, const std::string& what, const std::function<bool()>& found,
              const std::function<void()>& write, const std::function<void()>& restore, const Passes& want) {
        Passes f;
        WriteIn(run, context_, write);
        f[0] = found();
        for (int i = 1; i < 6; ++i) {
            if (i == 3) restore();  // before any step, so no NaN reaches the solver
            run.physics->SyncToWorld();
            f[i] = found();
        }
        answers.Add(what, f, want);
    }

    bool skip_;
    Context context_;
};

TEST(SettledPoll, EveryWriteOfEveryPublicFieldIsFoundInEveryContext) {
    for (bool skip : {true, false})
        for (Context context : {Context::Unchanged, Context::OnlyWriteBack, Context::Written}) {
            SCOPED_TRACE(std::string(skip ? "skipping" : "looking at everything") + ", context " +
                         std::to_string(static_cast<int>(context)));
            FieldWrites writes(skip, context);
            for (const FloatField& f : kFloatFields) writes.Float(f);
            for (const OtherField& f : kOtherFields) writes.Other(f);
            const Answers& a = writes.answers;
            ASSERT_EQ(a.got.size(), a.expected.size());
            for (std::size_t i = 0; i < a.got.size(); ++i) EXPECT_EQ(a.got[i], a.expected[i]);
        }
}

}  // namespace
}  // namespace physics_test
