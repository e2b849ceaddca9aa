#pragma once
// A car made straight on a PhysicsWorld body: its box and four wheels, front left, front right, rear left,
// rear right (the engine-level car with components is CarRig); and the boxes sent at a parked car to wake it.
#include <vector>

#include "physics/PhysicsWorld.h"

namespace physics_test {

inline void AddCarBoxAndWheels(engine::PhysicsWorld& world, engine::BodyId car, engine::WheelId (&wheels)[4],
                               float halfTrack = 0.8f) {
    engine::ColliderDesc box;
    box.center = {0, 0.8f, 0};
    box.size = {1.8f, 0.6f, 4.2f};
    world.CreateCollider(car, box);
    const engine::Vector3 places[4] = {{-halfTrack, 0.4f, 1.3f},
                                       {halfTrack, 0.4f, 1.3f},
                                       {-halfTrack, 0.4f, -1.3f},
                                       {halfTrack, 0.4f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        engine::WheelDesc w;
        w.center = places[i];
        w.radius = 0.35f;
        w.suspensionDistance = 0.2f;
        wheels[i] = world.CreateWheel(car, w);
    }
}

// A dynamic box of the given size at `at`, moving at `velocity`, kept in `visitors` until sent away.
inline engine::BodyId AddVisitor(engine::PhysicsWorld& world, std::vector<engine::BodyId>& visitors,
                                 engine::Vector3 at, engine::Vector3 velocity, engine::Vector3 size,
                                 float mass = 20) {
    engine::BodyDesc d;
    d.position = at;
    d.velocity = velocity;
    d.mass = mass;
    const engine::BodyId id = world.CreateBody(d);
    engine::ColliderDesc c;
    c.size = size;
    world.CreateCollider(id, c);
    visitors.push_back(id);
    return id;
}

inline void SendVisitorsAway(engine::PhysicsWorld& world, std::vector<engine::BodyId>& visitors) {
    for (engine::BodyId v : visitors) world.DestroyBody(v);
    visitors.clear();
}

}  // namespace physics_test
