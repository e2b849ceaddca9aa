// Contacts reach only the components that implement the callback: the others are left out of the delivery,
// and an object none of whose components implement it is passed over. None of this may change who hears
// what, in which order, or what happens when a callback destroys a later receiver.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "physics/Collider.h"

namespace physics_test {
namespace {

using namespace engine;

std::vector<std::string>* g_log = nullptr;

// Hears trigger enters and stays only, into the shared log, as "<name>:<Kind>".
class StayListener final : public Component {
public:
    std::string name = "Stay";
    void OnTriggerEnter(Collider*) override { g_log->push_back(name + ":Enter"); }
    void OnTriggerStay(Collider*) override { g_log->push_back(name + ":Stay"); }
};

// Implements no contact callback at all.
class Deaf final : public Component {};

// Destroys its target at once when it first hears a stay.
class Killer final : public Component {
public:
    Component* target = nullptr;
    void OnTriggerStay(Collider*) override {
        g_log->push_back("Killer:Stay");
        if (target) DestroyImmediate(target), target = nullptr;
    }
};

// A static trigger zone with a body parked inside it: a stay every step on both sides.
class ContactListenersTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        g_log = &log;
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        car = GameObject::Create("Car");
        Body(car, 1, false)->set_isKinematic(true);
        bumper = Box("Bumper", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        bumper->transform()->SetParent(car->transform());
    }
    void TearDown() override { g_log = nullptr; }

public:
    std::vector<std::string> log;
    GameObject* zone = nullptr;
    GameObject* car = nullptr;
    GameObject* bumper = nullptr;
};

TEST_F(ContactListenersTest, TheBaseVersionMarksACallbackUnusedAndAnOverrideKeepsItUsed) {
    auto* deaf = zone->AddComponent<Deaf>();
    auto* stay = zone->AddComponent<StayListener>();
    Steps(3);
    EXPECT_FALSE(deaf->UsesContact(Component::kTriggerEnterBit));
    EXPECT_FALSE(deaf->UsesContact(Component::kTriggerStayBit));
    EXPECT_TRUE(deaf->UsesContact(Component::kTriggerExitBit));  // no exit has come yet
    EXPECT_TRUE(stay->UsesContact(Component::kTriggerEnterBit));
    EXPECT_TRUE(stay->UsesContact(Component::kTriggerStayBit));
    EXPECT_TRUE(stay->UsesContact(Component::kCollisionStayBit));  // never offered one
}

TEST_F(ContactListenersTest, ListenersKeepTheirOrderAmongComponentsThatDoNotListen) {
    zone->AddComponent<StayListener>()->name = "A";
    zone->AddComponent<Deaf>();
    zone->AddComponent<StayListener>()->name = "B";
    car->AddComponent<Deaf>();
    car->AddComponent<StayListener>()->name = "Car";
    Steps(3);
    // The zone's side first (its collider is A of the pair), then the bumper's object, then its body's.
    EXPECT_EQ(log, (std::vector<std::string>{"A:Enter", "B:Enter", "Car:Enter", "A:Stay", "B:Stay",
                                             "Car:Stay", "A:Stay", "B:Stay", "Car:Stay"}));
}

// Objects that nobody listened on for several steps, then a listener arrives.
struct LateCase {
    const char* name;
    GameObject* ContactListenersTest::*object;
};

class LateListenerTest : public ContactListenersTest, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateListenerTest, AListenerAddedAfterStepsOfSilenceHearsTheNextStep) {
    zone->AddComponent<Deaf>();
    car->AddComponent<Deaf>();
    Steps(5);
    EXPECT_TRUE(log.empty());
    (this->*GetParam().object)->AddComponent<StayListener>();
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Stay:Stay", "Stay:Stay"})) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Objects, LateListenerTest,
                         ::testing::Values(LateCase{"the trigger's object", &ContactListenersTest::zone},
                                           LateCase{"the collider's object", &ContactListenersTest::bumper},
                                           LateCase{"the collider's body's object",
                                                    &ContactListenersTest::car}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(ContactListenersTest, AListenerDestroyedByAnEarlierOneInTheSameDeliveryHearsNothingMore) {
    auto* killer = zone->AddComponent<Killer>();
    zone->AddComponent<Deaf>();
    auto* victim = zone->AddComponent<StayListener>();
    Steps(1);  // the enter: both hear it
    killer->target = victim;
    Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Stay:Enter", "Killer:Stay", "Killer:Stay", "Killer:Stay"}));
}

// Hears trigger exits only.
class ExitListener final : public Component {
public:
    void OnTriggerExit(Collider*) override { g_log->push_back("Exit"); }
};

TEST_F(ContactListenersTest, AnObjectPassedOverForStaysStillHearsItsExit) {
    zone->AddComponent<ExitListener>();
    Steps(5);  // enter and stays find no listener
    bumper->transform()->set_localPosition({0, 5, 0});
    Steps(2);
    bumper->transform()->set_localPosition({0, 0, 0});
    Steps(2);
    bumper->transform()->set_localPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Exit", "Exit"}));
}

TEST_F(ContactListenersTest, EachStepDeliversTriggersThenCollisionsEachEnterStayExit) {
    // A ball falls through a zone, into a second one below it, onto a crate resting in it: steps with an
    // enter and a stay, a stay and an exit, a trigger and a collision.
    Ground();
    Box("Upper", {4, 2.5f, 0}, {2, 1, 2}, true);
    Box("Lower", {4, 1, 0}, {2, 2, 2}, true);
    auto* crate = Box("Crate", {4, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    Body(crate, 1);
    auto* ball = Sphere("Ball", {4, 4, 0}, 0.2f);
    Body(ball, 1);
    auto* rec = ball->AddComponent<Recorder>();
    const std::vector<std::string> order = {"TriggerEnter",   "TriggerStay",   "TriggerExit",
                                            "CollisionEnter", "CollisionStay", "CollisionExit"};
    int mixed = 0;
    for (int step = 0; step < 100; ++step) {
        rec->Clear();
        Steps(1);
        std::size_t rank = 0, kinds = 0;
        for (const std::string& line : rec->log) {
            const std::size_t r = static_cast<std::size_t>(
                std::find(order.begin(), order.end(), line.substr(0, line.find(':'))) - order.begin());
            ASSERT_GE(r, rank) << "step " << step << ": " << ::testing::PrintToString(rec->log);
            kinds += r != rank || kinds == 0;
            rank = r;
        }
        mixed += kinds >= 2;
    }
    EXPECT_GE(mixed, 3);  // enter with stay, stay with exit, triggers with collisions
}

}  // namespace
}  // namespace physics_test
