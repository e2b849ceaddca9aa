/*
 * Supplies what the physics tests share: an engine booted into an empty scene with a fixed frame
 * time, short builders for boxes, spheres and bodies, and the Recorder's log handling. Booting
 * comes first, as the builders create objects in the running scene.
 */
#include "PhysicsFixture.h"

#include "physics/Collider.h"

namespace physics_test {

using namespace engine;

std::vector<std::string> Recorder::Folded() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < log.size();) {
        // Only neighbouring equal entries merge: A, A, B, A becomes "A x2", "B", "A", so the order
        // of events stays visible.
        std::size_t j = i;
        while (j < log.size() && log[j] == log[i]) ++j;
        out.push_back(j - i == 1 ? log[i] : log[i] + " x" + std::to_string(j - i));
        i = j;
    }
    return out;
}

void Recorder::Log(const char* kind, Collider* c) {
    log.push_back(std::string(kind) + ":" + c->gameObject()->name());
}

void Recorder::LogCollision(const char* kind, const Collision& c) {
    log.push_back(std::string(kind) + ":" + c.gameObject->name());
    // Kept so that a test can look at velocities and contacts after the callback has returned.
    collisions.push_back(c);
}

Engine::Options PhysicsFixture::StepOptions() {
    Engine::Options o;
    o.frameTime = 0.02f;
    return o;
}

StepEngine::StepEngine() : engine(PhysicsFixture::StepOptions()) {
    // Boot(0) needs an entry at index 0; this one creates nothing and reports success.
    SceneManager::SetBuildList({{"Run", [](Scene&, std::string*) { return true; }}});
    engine.Boot(0);
}

void PhysicsFixture::SetUp() {
    SceneManager::SetBuildList({{"Physics", [](Scene&, std::string*) { return true; }}});
    ASSERT_TRUE(engine_.Boot(0));
}

GameObject* MakeBox(const std::string& name, Vector3 position, Vector3 size, bool trigger) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return go;
}

GameObject* PhysicsFixture::Box(const std::string& name, Vector3 position, Vector3 size, bool trigger) {
    return MakeBox(name, position, size, trigger);
}

GameObject* PhysicsFixture::Sphere(const std::string& name, Vector3 position, float radius, bool trigger) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(position);
    auto* s = go->AddComponent<SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
    return go;
}

Rigidbody* PhysicsFixture::Body(GameObject* go, float mass, bool gravity) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->set_mass(mass);
    rb->set_useGravity(gravity);
    return rb;
}

Rigidbody* PhysicsFixture::RestingCrate() {
    // The crate's underside is at y = 0, so a floor with its top there must already exist or the
    // crate falls.
    Rigidbody* rb = Body(Box("Crate", {0, 0.5f, 0}, {1, 1, 1}), 1);
    Steps(200);
    return rb;
}

}  // namespace physics_test
