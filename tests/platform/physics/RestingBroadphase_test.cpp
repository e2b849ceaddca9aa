#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BitRecords.h"
#include "ChangeTimeline.h"
#include "WorldCar.h"
#include "physics/PhysicsRecords.h"
#include "physics/PhysicsWorld.h"

namespace physics_test {
namespace {

using namespace engine;

// A street of parked (kinematic) cars in a row, each with its entry trigger and braked wheels, between two
// buildings on a ground box; a patrol car (kinematic, with a wide trigger) that drives past them on code's
// moves; and what the changes below need.
struct Street {
    static constexpr int kCars = 4;
    PhysicsWorld world;
    ColliderId ground;
    BodyId cars[kCars];
    ColliderId triggers[kCars];
    WheelId wheels[kCars][4];
    BodyId patrol;
    ColliderId extra = kInvalidId;
    std::vector<BodyId> visitors;
    int patrolFrom = -1, patrolTo = -1;  // the steps it drives on

    bool refresh;

    explicit Street(bool refreshEntries) : refresh(refreshEntries) {
        world.SetRefreshRestingEntries(refresh);
        ColliderDesc g;
        g.position = {0, -0.5f, 0};
        g.size = {120, 1, 120};
        ground = world.CreateCollider(kNoBody, g);
        for (float x : {-16.0f, 16.0f}) {
            ColliderDesc building;
            building.position = {x, 4, -6};
            building.size = {6, 8, 6};
            world.CreateCollider(kNoBody, building);
        }
        for (int i = 0; i < kCars; ++i) {
            BodyDesc body;
            body.type = BodyType::Kinematic;
            body.mass = 1200;
            body.position = {-9.0f + 6.0f * static_cast<float>(i), 0, 0};
            body.rotation = Quaternion::Euler(0, 90.0f + 7.0f * static_cast<float>(i), 0);
            cars[i] = world.CreateBody(body);
            AddCarBoxAndWheels(world, cars[i], wheels[i]);
            for (WheelId w : wheels[i]) world.SetBrakeTorque(w, 1500);
            ColliderDesc entry;
            entry.center = {-1.6f, 0.8f, 0};
            entry.size = {1.2f, 1.6f, 2.0f};
            entry.isTrigger = true;
            triggers[i] = world.CreateCollider(cars[i], entry);
        }
        BodyDesc p;
        p.type = BodyType::Kinematic;
        p.position = {-30, 0.8f, 4};
        patrol = world.CreateBody(p);
        ColliderDesc hull;
        hull.size = {1.8f, 1.2f, 4.0f};
        world.CreateCollider(patrol, hull);
        ColliderDesc sweep;
        sweep.size = {3.0f, 2.0f, 6.0f};  // reaches the parked row as it passes
        sweep.center = {0, 0, -2.5f};
        sweep.isTrigger = true;
        world.CreateCollider(patrol, sweep);
    }

    BodyId Visitor(Vector3 at, Vector3 velocity, Vector3 size) {
        return AddVisitor(world, visitors, at, velocity, size);
    }
    void SendVisitorsAway() { physics_test::SendVisitorsAway(world, visitors); }
    std::size_t KinematicCount() const {
        std::size_t n = world.IsKinematic(patrol);
        for (BodyId car : cars) n += world.IsKinematic(car);
        return n;
    }
    void Step(int step) {
        if (step >= patrolFrom && step < patrolTo) {
            const Vector3 at = world.GetPosition(patrol);
            world.MovePosition(patrol, {at.x + 0.25f, at.y, at.z});
        }
        world.Step(0.02f);
    }
};

std::uint32_t Uid(const btBroadphaseProxy* p) { return static_cast<std::uint32_t>(p->getUid()); }

const btCollisionObject* ObjectOf(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject);
}

bool OwnerRests(const btBroadphaseProxy* p) {
    const physics_detail::ObjectTag* tag = physics_detail::TagOf(ObjectOf(p));
    return tag && tag->body && tag->body->resting;
}

// The entries of the bodies resting now: a world's leaves whose body rests.
void RestingEntries(const btDbvtNode* n, std::vector<std::uint32_t>& out) {
    if (!n) return;
    if (n->isinternal()) {
        RestingEntries(n->childs[0], out);
        RestingEntries(n->childs[1], out);
    } else if (OwnerRests(static_cast<const btBroadphaseProxy*>(n->data))) {
        out.push_back(Uid(static_cast<const btBroadphaseProxy*>(n->data)));
    }
}
// By unique id: an entry made since may take a freed one's address.
std::vector<std::uint32_t> RestingEntries(const PhysicsWorld& world) {
    std::vector<std::uint32_t> out;
    for (const btDbvt& set : world.Broadphase().m_sets) RestingEntries(set.m_root, out);
    return out;
}

void PushVolume(std::vector<std::uint32_t>& out, const btDbvtVolume& v) {
    for (const btVector3& c : {v.Mins(), v.Maxs()})
        out.insert(out.end(), {Bits(c.x()), Bits(c.y()), Bits(c.z())});
}

// A tree node by node, depth first: its volume, and each leaf's entry.
void PushTree(std::vector<std::uint32_t>& out, const btDbvtNode* n) {
    if (!n) {
        out.push_back(0);
        return;
    }
    PushVolume(out, n->volume);
    if (n->isleaf()) {
        out.insert(out.end(), {1u, Uid(static_cast<const btBroadphaseProxy*>(n->data))});
        return;
    }
    out.push_back(2);
    PushTree(out, n->childs[0]);
    PushTree(out, n->childs[1]);
}

// Counts a tree's leaves whose body rests.
int RestingLeaves(const btDbvtNode* n) {
    if (!n) return 0;
    if (n->isinternal()) return RestingLeaves(n->childs[0]) + RestingLeaves(n->childs[1]);
    return OwnerRests(static_cast<const btBroadphaseProxy*>(n->data));
}

struct ListCounts {
    int listed = 0;
    int resting = 0;
};

// Walks a stage list, checking its links and stages; records the entries whose place could matter.
void PushList(std::vector<std::uint32_t>& out, const btDbvtBroadphase& bp, int list, ListCounts& counts,
              const std::vector<std::uint32_t>& restedBefore) {
    const btDbvtProxy* prev = nullptr;
    for (const btDbvtProxy* p = bp.m_stageRoots[list]; p; prev = p, p = p->links[1]) {
        EXPECT_EQ(p->links[0], prev) << "a broken link in stage list " << list;
        EXPECT_EQ(p->stage, list) << "an entry of stage list " << list << " names another";
        ++counts.listed;
        counts.resting += OwnerRests(p);
        const bool rested = std::find(restedBefore.begin(), restedBefore.end(), Uid(p)) != restedBefore.end();
        if (list < btDbvtBroadphase::STAGECOUNT && (OwnerRests(p) || rested)) continue;
        out.push_back(Uid(p));
    }
    out.push_back(0);
}

// Everything of Bullet's broadphase that decides pairs, their order and the order of ray hits: both trees
// as they are, the stage lists, the fixed set's list and the pairs in order. The stage lists leave out the
// entries of bodies resting now (the difference) or when the step began: one woken during the step rejoined
// its list at the head, and stands there until Bullet's box pass updates it in the next step, before any
// step moves that list.
std::vector<std::uint32_t> BroadphaseWords(const PhysicsWorld& world,
                                           const std::vector<std::uint32_t>& restedBefore) {
    const btDbvtBroadphase& bp = world.Broadphase();
    std::vector<std::uint32_t> out;
    for (const btDbvt& set : bp.m_sets) {
        out.insert(out.end(), {static_cast<std::uint32_t>(set.m_leaves), set.m_opath,
                               static_cast<std::uint32_t>(set.m_lkhd)});
        PushTree(out, set.m_root);
    }
    out.insert(out.end(),
               {static_cast<std::uint32_t>(bp.m_stageCurrent), static_cast<std::uint32_t>(bp.m_fixedleft),
                static_cast<std::uint32_t>(bp.m_cid), static_cast<std::uint32_t>(bp.m_gid)});
    ListCounts counts;
    for (int list = 0; list <= btDbvtBroadphase::STAGECOUNT; ++list)
        PushList(out, bp, list, counts, restedBefore);
    // Every entry is in a list, but those of resting bodies, in one or not.
    const int restingOut =
        RestingLeaves(bp.m_sets[0].m_root) + RestingLeaves(bp.m_sets[1].m_root) - counts.resting;
    EXPECT_EQ(counts.listed + restingOut, bp.m_sets[0].m_leaves + bp.m_sets[1].m_leaves)
        << "an entry of a body that does not rest is in no list";
    const btBroadphasePairArray& pairs = bp.m_paircache->getOverlappingPairArray();
    out.push_back(static_cast<std::uint32_t>(pairs.size()));
    for (int i = 0; i < pairs.size(); ++i)
        out.insert(out.end(), {Uid(pairs[i].m_pProxy0), Uid(pairs[i].m_pProxy1)});
    return out;
}

// Everything a caller can read after a step, as bits: bodies, wheels, events and their contacts, and rays
// along the parked row (all hits, triggers included, in their order).
std::vector<std::uint32_t> Readout(const Street& w) {
    const PhysicsWorld& p = w.world;
    std::vector<std::uint32_t> out;
    std::vector<BodyId> bodies = w.visitors;
    bodies.insert(bodies.end(), {w.cars[0], w.cars[1], w.cars[2], w.cars[3], w.patrol});
    for (BodyId b : bodies) PushBody(out, p, b);
    for (const auto& car : w.wheels)
        for (WheelId wheel : car) {
            if (p.IsValidWheel(wheel)) PushWheelHit(out, p, wheel);
        }
    PushEvents(out, p);
    for (float height : {0.5f, 0.8f, 1.1f}) {
        for (const RayHit& h :
             p.RaycastAll({-24, height, 0.1f}, {1, 0, 0}, 60, kAllLayers, QueryTriggerInteraction::Collide)) {
            out.insert(out.end(), {h.collider.value, h.body.value, Bits(h.distance)});
            Push(out, h.point);
            Push(out, h.normal);
        }
        RayHit first;
        if (p.Raycast({24, height, -0.1f}, {-1, 0, 0}, first, 60, kAllLayers,
                      QueryTriggerInteraction::Collide))
            out.insert(out.end(), {first.collider.value, Bits(first.distance)});
    }
    for (ColliderId c : p.OverlapSphere({0, 0.8f, 0}, 8, kAllLayers, QueryTriggerInteraction::Collide))
        out.push_back(c.value);
    return out;
}

using StreetChange = Change<Street>;

// Every way a resting car wakes, or has its entries touched while it rests. Visitors leave well before the
// next change, so that the cars rest again in between and each change finds them resting.
std::vector<StreetChange> Changes() {
    return {
        {40, "a crate is thrown at the first car",
         [](Street& w) {
             w.Visitor({-9, 0.9f, 3}, {0, 0, -8}, {0.5f, 0.5f, 0.5f});
         }},
        {80, "a box walks into the second car's entry trigger",
         [](Street& w) {
             w.Visitor({-3, 0.5f, -4}, {0, 0, 3}, {0.4f, 0.4f, 0.4f});
         }},
        {120, "a box slides into the third car and leans there",
         [](Street& w) {
             w.Visitor({3, 0.65f, 2.4f}, {0, 0, -4}, {0.6f, 0.6f, 0.6f});
         }},
        {170, "a box lands on the last car's roof",
         [](Street& w) {
             w.Visitor({9.2f, 3, 0}, {0, 0, 0}, {0.5f, 0.3f, 0.5f});
         }},
        {230, "the patrol drives past the row",
         [](Street& w) {
             w.patrolFrom = 230;
             w.patrolTo = 480;
         }},
        {520, "the second car is placed elsewhere",
         [](Street& w) {
             w.world.SetPosition(w.cars[1], {-3, 0, -3});
         }},
        {560, "the third car is moved along",
         [](Street& w) {
             w.world.MovePosition(w.cars[2], {3, 0, -0.4f});
         }},
        {600, "the first car's mass changes", [](Street& w) { w.world.SetMass(w.cars[0], 1500); }},
        // Without wheels whose sprung masses change, and straight at whole metres, it rests on, its boxes
        // handed to Bullet anew.
        {620, "the patrol's mass changes", [](Street& w) { w.world.SetMass(w.patrol, 900); }},
        {640, "the first car's mass changes back", [](Street& w) { w.world.SetMass(w.cars[0], 1200); }},
        {680, "a collider is added to the last car",
         [](Street& w) {
             ColliderDesc rack;
             rack.center = {0, 1.2f, 0};
             rack.size = {1.2f, 0.2f, 2.0f};
             w.extra = w.world.CreateCollider(w.cars[3], rack);
         }},
        {720, "the added collider is posed anew",
         [](Street& w) {
             w.world.SetColliderPose(w.extra, {0, 0.1f, 0.2f}, Quaternion::identity());
         }},
        {760, "the added collider goes", [](Street& w) { w.world.DestroyCollider(w.extra); }},
        {800, "the second car's trigger is posed anew",
         [](Street& w) {
             w.world.SetColliderPose(w.triggers[1], {0.2f, 0, 0}, Quaternion::identity());
         }},
        {840, "the second car's trigger is switched off",
         [](Street& w) { w.world.SetColliderEnabled(w.triggers[1], false); }},
        {880, "and on again", [](Street& w) { w.world.SetColliderEnabled(w.triggers[1], true); }},
        {920, "the third car's trigger changes layer",
         [](Street& w) { w.world.SetColliderLayer(w.triggers[2], 3); }},
        {960, "layer 3 stops meeting layer 0", [](Street& w) { w.world.SetLayerCollision(0, 3, false); }},
        {1000, "the first car changes layer", [](Street& w) { w.world.SetBodyLayer(w.cars[0], 2); }},
        {1040, "the last car is woken by code", [](Street& w) { w.world.WakeUp(w.cars[3]); }},
        {1080, "the first car's centre of mass is set",
         [](Street& w) {
             w.world.SetCenterOfMass(w.cars[0], {0, 0.3f, 0.1f});
         }},
        // Only the street under test changes: its resting cars' entries come back to the lists, and leave
        // again as they next come to rest.
        {1100, "the per-step update is switched on",
         [](Street& w) { w.world.SetRefreshRestingEntries(true); }},
        {1110, "and off", [](Street& w) { w.world.SetRefreshRestingEntries(w.refresh); }},
        {1120, "resting is switched off", [](Street& w) { w.world.SetRestKinematicBodies(false); }},
        {1160, "and on again", [](Street& w) { w.world.SetRestKinematicBodies(true); }},
        {1240, "the second car turns dynamic", [](Street& w) { w.world.SetKinematic(w.cars[1], false); }},
        {1320, "and kinematic again", [](Street& w) { w.world.SetKinematic(w.cars[1], true); }},
        {1400, "the third car is destroyed", [](Street& w) { w.world.DestroyBody(w.cars[2]); }},
    };
}

// A street whose resting cars' entries leave Bullet's stage lists must match, bit for bit after every step,
// one that hands them their boxes each step: in what a caller reads and in the broadphase itself.
TEST(RestingBroadphase, EntriesOutOfTheListsChangeNothingThroughEveryWake) {
    const std::vector<StreetChange> changes = Changes();
    Street out(false), refreshed(true);
    StepRecords outReads, refreshedReads, outBroadphase, refreshedBroadphase;
    std::size_t nextOut = 0, nextRefreshed = 0;
    int restingSteps = 0;
    std::vector<std::uint32_t> outRested, refreshedRested;  // as the last step ended
    for (int step = 0; step < 1480; ++step) {
        // Each change but the one right after resting is switched off finds every kinematic body resting.
        if (nextOut < changes.size() && changes[nextOut].step == step && step != 1160) {
            EXPECT_EQ(out.world.RestingCount(), out.KinematicCount())
                << "not all at rest before: " << changes[nextOut].what;
        }
        ApplyDue(changes, nextOut, step, out);
        ApplyDue(changes, nextRefreshed, step, refreshed);
        if (nextOut < changes.size() && changes[nextOut].step == step + 25) {
            out.SendVisitorsAway();
            refreshed.SendVisitorsAway();
        }
        out.Step(step);
        refreshed.Step(step);
        ASSERT_EQ(out.world.RestingCount(), refreshed.world.RestingCount()) << "step " << step;
        restingSteps += out.world.RestingCount() > 0;
        outReads.push_back(Readout(out));
        refreshedReads.push_back(Readout(refreshed));
        outBroadphase.push_back(BroadphaseWords(out.world, outRested));
        refreshedBroadphase.push_back(BroadphaseWords(refreshed.world, refreshedRested));
        outRested = RestingEntries(out.world);
        refreshedRested = RestingEntries(refreshed.world);
    }
    ExpectSameSteps(outReads, refreshedReads, changes);
    ExpectSameSteps(outBroadphase, refreshedBroadphase, changes);
    EXPECT_GT(restingSteps, 1000) << "the cars hardly rested: this tests little";
}

// The entries really leave the lists while their cars rest, and only then.
TEST(RestingBroadphase, RestingEntriesAreOutOfTheStageListsAndBackOnWaking) {
    auto listedResting = [](const PhysicsWorld& world) {
        const btDbvtBroadphase& bp = world.Broadphase();
        int n = 0;
        for (int list = 0; list < btDbvtBroadphase::STAGECOUNT; ++list)
            for (const btDbvtProxy* p = bp.m_stageRoots[list]; p; p = p->links[1]) n += OwnerRests(p);
        return n;
    };
    Street out(false), refreshed(true);
    for (int step = 0; step < 60; ++step) {
        out.Step(step);
        refreshed.Step(step);
    }
    // The cars and the standing patrol, each a body and a trigger.
    const int entries = 2 * (Street::kCars + 1);
    ASSERT_EQ(out.world.RestingCount(), static_cast<std::size_t>(Street::kCars + 1));
    EXPECT_EQ(listedResting(out.world), 0);
    EXPECT_EQ(listedResting(refreshed.world), entries);

    // Switching the per-step update on brings them back at once; off again, the next rest leaves again.
    out.world.SetRefreshRestingEntries(true);
    EXPECT_EQ(listedResting(out.world), entries);
    out.world.SetRefreshRestingEntries(false);
    out.world.WakeUp(out.cars[0]);
    for (int step = 60; step < 120; ++step) out.Step(step);
    ASSERT_EQ(out.world.RestingCount(), static_cast<std::size_t>(Street::kCars + 1));
    EXPECT_EQ(listedResting(out.world), entries - 2);
}

// An entry Bullet's box pass will not update once its body wakes (a trigger too big for it, which Bullet
// takes out of the simulation) keeps its body's entries in the lists, updated each step as they rest.
TEST(RestingBroadphase, ABodyWhoseEntryBulletWillNotUpdateKeepsThePerStepUpdate) {
    Street out(false), refreshed(true);
    for (Street* w : {&out, &refreshed}) {
        ColliderDesc huge;
        huge.size = {2e6f, 1, 1};
        huge.isTrigger = true;
        w->world.CreateCollider(w->cars[0], huge);
    }
    const std::vector<StreetChange> changes = {
        {60, "a crate is thrown at the first car",
         [](Street& w) {
             w.Visitor({-9, 0.9f, 3}, {0, 0, -8}, {0.5f, 0.5f, 0.5f});
         }},
        {100, "the crate goes", [](Street& w) { w.SendVisitorsAway(); }},
    };
    StepRecords outReads, refreshedReads, outBroadphase, refreshedBroadphase;
    std::vector<std::uint32_t> outRested, refreshedRested;
    std::size_t nextOut = 0, nextRefreshed = 0;
    int listedWhileResting = 0;
    for (int step = 0; step < 200; ++step) {
        ApplyDue(changes, nextOut, step, out);
        ApplyDue(changes, nextRefreshed, step, refreshed);
        out.Step(step);
        refreshed.Step(step);
        outReads.push_back(Readout(out));
        refreshedReads.push_back(Readout(refreshed));
        outBroadphase.push_back(BroadphaseWords(out.world, outRested));
        refreshedBroadphase.push_back(BroadphaseWords(refreshed.world, refreshedRested));
        outRested = RestingEntries(out.world);
        refreshedRested = RestingEntries(refreshed.world);
        const btDbvtBroadphase& bp = out.world.Broadphase();
        for (int list = 0; list < btDbvtBroadphase::STAGECOUNT; ++list)
            for (const btDbvtProxy* p = bp.m_stageRoots[list]; p; p = p->links[1])
                listedWhileResting += OwnerRests(p);
    }
    ExpectSameSteps(outReads, refreshedReads, changes);
    ExpectSameSteps(outBroadphase, refreshedBroadphase, changes);
    EXPECT_GT(listedWhileResting, 0) << "the first car never rested with its entries in the lists";
}

}  // namespace
}  // namespace physics_test
