// A parked car's entry trigger stands on the ground step after step. While it rests, its pair costs as little
// as can be: kept as it was read, and passed over in the delivery while neither side has a listener. An
// engine doing all of that work every step must see the same events, contact points and callbacks, in the
// same order, through every change that could wake the car or give either side a listener.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "BitRecords.h"
#include "ChangeTimeline.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "physics/BoxCollider.h"
#include "physics/Collision.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"

namespace physics_test {
namespace {

using namespace engine;

std::vector<std::uint32_t>* g_heard = nullptr;  // the callbacks of the running step
std::map<const GameObject*, std::uint32_t>* g_objects = nullptr;
std::map<std::uint32_t, int> g_callbacks;  // by ear, over a run

std::uint32_t Number(const GameObject* go) {
    const auto it = g_objects->find(go);
    return it == g_objects->end() ? 0xFFFF : it->second;
}

// Writes each contact callback it gets: its own number, the kind, the other object and, for a collision,
// everything the collision carries.
class Ear : public Component {
public:
    std::uint32_t number = 0;
    void OnTriggerEnter(Collider* c) override { Heard(0, c); }
    void OnTriggerStay(Collider* c) override { Heard(1, c); }
    void OnTriggerExit(Collider* c) override { Heard(2, c); }
    void OnCollisionEnter(const Collision& c) override { Heard(3, c); }
    void OnCollisionStay(const Collision& c) override { Heard(4, c); }
    void OnCollisionExit(const Collision& c) override { Heard(5, c); }

protected:
    void Heard(std::uint32_t kind, Collider* other) {
        ++g_callbacks[number];
        g_heard->insert(g_heard->end(), {number, kind, Number(other->gameObject())});
    }
    void Heard(std::uint32_t kind, const Collision& c) {
        ++g_callbacks[number];
        g_heard->insert(g_heard->end(), {number, kind, Number(c.gameObject), c.rigidbody != nullptr});
        Push(*g_heard, c.relativeVelocity);
        Push(*g_heard, c.impulse);
        for (const ContactPoint& p : c.contacts) {
            Push(*g_heard, p.point);
            Push(*g_heard, p.normal);
            g_heard->push_back(Bits(p.separation));
        }
    }
};

class Deaf final : public Component {};

// On its next trigger stay, adds an ear to another object, or destroys a component at once.
class Meddler final : public Ear {
public:
    GameObject* addTo = nullptr;
    std::uint32_t addedNumber = 0;
    Component* destroy = nullptr;
    void OnTriggerStay(Collider* c) override {
        Heard(1, c);
        if (addTo) addTo->AddComponent<Ear>()->number = addedNumber, addTo = nullptr;
        if (Component* doomed = destroy) {
            destroy = nullptr;
            DestroyImmediate(doomed);  // perhaps this very one: nothing of it is touched after
        }
    }
};

// The ground, a building, and a parked kinematic car whose entry trigger stands on the ground, as the city's
// are; visitors come and are sent away again, so that the car may rest before the next change.
struct Street {
    GameObject* ground = nullptr;
    GameObject* car = nullptr;
    GameObject* shell = nullptr;  // the car's solid box, clear of the ground
    GameObject* entry = nullptr;  // its trigger, standing on the ground
    GameObject* rack = nullptr;
    Rigidbody* ball = nullptr;  // far off: its pairs come before the car's and a zone's after, by their ids
    Rigidbody* body = nullptr;
    std::vector<GameObject*> visitors;
    std::map<const GameObject*, std::uint32_t> numbers;

    GameObject* Box(const std::string& name, Vector3 at, Vector3 size, bool trigger = false) {
        auto* go = GameObject::Create(name);
        go->transform()->set_position(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        numbers[go] = static_cast<std::uint32_t>(numbers.size());
        return go;
    }
    void Build() {
        ground = Box("Ground", {0, -0.5f, 0}, {80, 1, 80});
        Box("Building", {8, 4, 0}, {4, 8, 10});
        ball = Box("Ball", {-20, 0.25f, 0}, {0.5f, 0.5f, 0.5f})->AddComponent<Rigidbody>();
        car = GameObject::Create("Car");
        car->transform()->set_position({0, 0.3f, 0});
        car->transform()->set_rotation(Quaternion::Euler(0, 33, 0));
        numbers[car] = static_cast<std::uint32_t>(numbers.size());
        body = car->AddComponent<Rigidbody>();
        body->set_mass(1200);
        body->set_isKinematic(true);
        shell = Box("Shell", {0, 0, 0}, {1.8f, 1.0f, 4.0f});
        shell->transform()->SetParent(car->transform(), false);
        shell->transform()->set_localPosition({0, 0.6f, 0});
        entry = Box("Entry", {0, 0, 0}, {1.2f, 1.6f, 2.0f}, true);
        entry->transform()->SetParent(car->transform(), false);
        entry->transform()->set_localPosition({-1.6f, 0.3f, 0});
        ground->AddComponent<Deaf>();
        entry->AddComponent<Deaf>();
        Box("Zone", {-14, 1, 0}, {2, 2, 2}, true);
    }
    GameObject* Visitor(Vector3 at, Vector3 velocity, Vector3 size) {
        GameObject* go = Box("Visitor" + std::to_string(visitors.size()), at, size);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->set_mass(20);
        rb->set_velocity(velocity);
        visitors.push_back(go);
        return go;
    }
    void SendVisitorsAway() {
        for (GameObject* go : visitors) Destroy(go);
        visitors.clear();
    }
    Ear* Listen(GameObject* go, std::uint32_t number) {
        auto* ear = go->AddComponent<Ear>();
        ear->number = number;
        return ear;
    }
};

struct StreetRun {
    StepRecords steps;
    int restingAtChanges = 0;
    int restingStays = 0;   // collision stays while the car rests
    int restingEnters = 0;  // trigger enters while the car rests
    std::map<std::uint32_t, int> callbacks;
};

// Everything the step gave: the world's events and their contact points, where each event's points begin in
// the step's list, then the callbacks heard.
std::vector<std::uint32_t> Readout(const PhysicsWorld& world, const std::vector<std::uint32_t>& heard) {
    std::vector<std::uint32_t> out;
    PushEvents(out, world);
    for (const ContactEvent& e : world.Events()) out.push_back(e.firstContact);
    out.push_back(0xDE11u);
    out.insert(out.end(), heard.begin(), heard.end());
    return out;
}

StreetRun RunStreet(bool skip, const std::vector<Change<Street>>& changes, int steps) {
    Engine::Options options;
    options.frameTime = 0.02f;
    Engine engine(std::move(options));
    Street street;
    SceneManager::SetBuildList({{"Street", [&](Scene&, std::string*) {
                                     street.Build();
                                     return true;
                                 }}});
    StreetRun run;
    if (!engine.Boot(0)) {
        ADD_FAILURE() << "the street did not load";
        return run;
    }
    PhysicsSystem& physics = PhysicsSystem::Current();
    physics.SetSkipUnchanged(skip);
    physics.world().SetRestKinematicBodies(skip);
    physics.world().SetSkipSettledWheels(skip);
    std::vector<std::uint32_t> heard;
    g_heard = &heard;
    g_objects = &street.numbers;
    std::size_t next = 0;
    for (int step = 0; step < steps; ++step) {
        if (next < changes.size() && changes[next].step == step && physics.world().RestingCount() > 0)
            ++run.restingAtChanges;
        ApplyDue(changes, next, step, street);
        heard.clear();
        engine.StepFrame();
        run.steps.push_back(Readout(physics.world(), heard));
        if (physics.world().RestingCount() > 0)
            for (const ContactEvent& e : physics.world().Events()) {
                run.restingStays += e.type == ContactEventType::CollisionStay;
                run.restingEnters += e.type == ContactEventType::TriggerEnter;
            }
    }
    g_heard = nullptr;
    g_objects = nullptr;
    run.callbacks.swap(g_callbacks);
    return run;
}

TEST(StandingContacts, AKeptPairDeliversExactlyAsOneReadAfreshThroughEveryChange) {
    const std::vector<Change<Street>> changes = {
        {40, "the ground gets an ear", [](Street& s) { s.Listen(s.ground, 1); }},
        {60, "the trigger's object gets an ear", [](Street& s) { s.Listen(s.entry, 2); }},
        {80, "the car's object gets an ear, then one that hears nothing",
         [](Street& s) {
             s.Listen(s.car, 3);
             s.car->AddComponent<Deaf>();
         }},
        {100, "the ground's ear is disabled",
         [](Street& s) { s.ground->GetComponent<Ear>()->set_enabled(false); }},
        {120, "the trigger's ear is destroyed", [](Street& s) { Destroy(s.entry->GetComponent<Ear>()); }},
        {140, "the car's ear is destroyed", [](Street& s) { Destroy(s.car->GetComponent<Ear>()); }},
        {160, "the ground's ear is destroyed", [](Street& s) { Destroy(s.ground->GetComponent<Ear>()); }},
        {200, "the ground's stay adds an ear to the car as it is delivered",
         [](Street& s) {
             auto* m = s.ground->AddComponent<Meddler>();
             m->number = 4;
             m->addTo = s.car;
             m->addedNumber = 5;
         }},
        {230, "the ground's stay destroys the car's ear as it is delivered",
         [](Street& s) { s.ground->GetComponent<Meddler>()->destroy = s.car->GetComponent<Ear>(); }},
        {260, "the ground's stay adds an ear to the trigger's object",
         [](Street& s) {
             auto* m = s.ground->GetComponent<Meddler>();
             m->addTo = s.entry;
             m->addedNumber = 6;
         }},
        {290, "the ground's stay destroys the ground's own meddler",
         [](Street& s) {
             auto* m = s.ground->GetComponent<Meddler>();
             m->destroy = m;
         }},
        // The car's kept pair among others read afresh, entering and leaving a zone.
        {300, "a ball far off slides through a zone",
         [](Street& s) {
             s.ball->set_velocity({10, 0, 0});
         }},
        {330, "a crate is thrown at its side",
         [](Street& s) {
             s.Visitor({3, 0.9f, 0.5f}, {-8, 0, 0}, {0.5f, 0.5f, 0.5f});
         }},
        {370, "the visitors leave", [](Street& s) { s.SendVisitorsAway(); }},
        {410, "a box walks into its entry trigger",
         [](Street& s) {
             s.Visitor({-5, 0.3f, 0}, {3, 0, 0}, {0.4f, 0.4f, 0.4f});
         }},
        {450, "the visitors leave", [](Street& s) { s.SendVisitorsAway(); }},
        {490, "a box lands on its roof",
         [](Street& s) {
             s.Visitor({0, 3, 0.3f}, {0, 0, 0}, {0.5f, 0.3f, 0.5f});
         }},
        {560, "the visitors leave", [](Street& s) { s.SendVisitorsAway(); }},
        {590, "the car's and the ground's objects get ears again",
         [](Street& s) {
             s.Listen(s.car, 8);
             s.Listen(s.ground, 9);
         }},
        // Low enough for its shell to touch the ground: a resting pair with contact points.
        {600, "it is placed elsewhere by code, on its shell",
         [](Street& s) {
             s.car->transform()->set_position({0, -0.105f, -6});
         }},
        {630, "it is moved along",
         [](Street& s) {
             s.body->MovePosition({0, -0.105f, -6.4f});
         }},
        // Its trigger's box clears the ground, their bounding boxes do not: the pair stays, its points go.
        {650, "it is moved up a hair",
         [](Street& s) {
             s.body->MovePosition({0, 0.53f, -6.4f});
         }},
        {660, "it is lifted off the ground",
         [](Street& s) {
             s.car->transform()->set_position({0, 3, -6.4f});
         }},
        {670, "and set down again",
         [](Street& s) {
             s.car->transform()->set_position({0, -0.105f, -6.4f});
         }},
        {680, "a collider is added to it",
         [](Street& s) {
             s.rack = s.Box("Rack", {0, 0, 0}, {1.2f, 0.2f, 2.0f});
             s.rack->transform()->SetParent(s.car->transform(), false);
             s.rack->transform()->set_localPosition({0, 1.3f, 0});
         }},
        {710, "the added collider grows",
         [](Street& s) {
             s.rack->GetComponent<BoxCollider>()->size = {1.4f, 0.3f, 2.2f};
         }},
        {740, "the added collider goes", [](Street& s) { Destroy(s.rack); }},
        {770, "its trigger changes layer", [](Street& s) { s.entry->set_layer(3); }},
        {800, "its trigger gets an ear again", [](Street& s) { s.Listen(s.entry, 7); }},
        {830, "its trigger is made solid",
         [](Street& s) { s.entry->GetComponent<BoxCollider>()->isTrigger = false; }},
        {860, "and a trigger again",
         [](Street& s) { s.entry->GetComponent<BoxCollider>()->isTrigger = true; }},
        {890, "it turns dynamic", [](Street& s) { s.body->set_isKinematic(false); }},
        {960, "it turns kinematic again", [](Street& s) { s.body->set_isKinematic(true); }},
        {1000, "the trigger's object is deactivated", [](Street& s) { s.entry->SetActive(false); }},
        {1030, "and activated again", [](Street& s) { s.entry->SetActive(true); }},
    };
    const StreetRun skipping = RunStreet(true, changes, 1080);
    const StreetRun full = RunStreet(false, changes, 1080);
    ExpectSameSteps(skipping.steps, full.steps, changes);
    // Most changes must find the car resting, or they test the awake road twice.
    EXPECT_GE(skipping.restingAtChanges, 20);
    EXPECT_EQ(full.restingAtChanges, 0);
    EXPECT_GT(skipping.restingStays, 0) << "no collision stayed while the car rested";
    EXPECT_GT(skipping.restingEnters, 0) << "the ball never reached the zone";
    for (std::uint32_t ear = 1; ear <= 9; ++ear)
        EXPECT_GT(skipping.callbacks.count(ear), 0u) << "ear " << ear;
}

}  // namespace
}  // namespace physics_test
