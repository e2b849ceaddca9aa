// Cost of our physics against bare Bullet on the same scene: N unit boxes of 1 kg dropped in one layer on a
// static ground, stepped by 0.02 s. "Falling" times the steps while they drop through the air; "Resting" times
// the steps once they have landed and gone to sleep. Our side is the physics system's whole fixed step (code
// changes into the world, the step, poses back to Transforms, contact callbacks); the baseline is a Bullet
// world with Bullet's own defaults, given the same bodies, sleep thresholds, damping and gyroscopic setting,
// and the same choice not to refresh the boxes of sleeping objects every step.
//
// Each benchmark iteration is one round: a fresh scene on each side, stepped in turn (the order alternates
// between rounds). The reported time is our mean step over the rounds; "ours_us" and "bullet_us" are the two
// sides' medians and "ratio" the first over the second.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Timing.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"

namespace {

using bench::Median;

using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr float kSpacing = 2.0f;
constexpr float kFallHeight = 30.0f;  // about 2.4 s in the air
constexpr float kRestHeight = 1.0f;
constexpr int kFallingSteps = 60;
constexpr int kSettleSteps = 400;
constexpr int kRestingSteps = 60;
constexpr int kRounds = 9;

// Where box i starts: a square-ish grid around the origin.
btVector3 Place(int i, int n, float height) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float x = static_cast<float>(i % side - side / 2) * kSpacing;
    const float z = static_cast<float>(i / side - side / 2) * kSpacing;
    return {x, height, z};
}

// The same scene built straight on Bullet.
class BareBullet {
public:
    BareBullet(int n, float height) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        // The ground as Bullet's examples make it: a body of mass 0, which the world keeps asleep.
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, &groundShape_);
        groundInfo.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0));
        ground_ = std::make_unique<btRigidBody>(groundInfo);
        world_.addRigidBody(ground_.get());
        btVector3 inertia;
        boxShape_.calculateLocalInertia(1.0f, inertia);
        // Our bodies' angular drag of 0.05 over 0.02 s steps, as Bullet damping.
        const btScalar angularDamping = 1.0f - std::pow(1.0 - 0.05 * kStep, 1.0 / kStep);
        for (int i = 0; i < n; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape_, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Place(i, n, height));
            auto body = std::make_unique<btRigidBody>(info);
            body->setSleepingThresholds(0.1f, 0.1f);
            body->setDamping(0, angularDamping);
            body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);  // ours have none
            world_.addRigidBody(body.get());
            bodies_.push_back(std::move(body));
        }
    }
    ~BareBullet() {
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
        world_.removeRigidBody(ground_.get());
    }
    void Step() { world_.stepSimulation(kStep, 0, kStep); }
    int Awake() const {
        return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(), [](const auto& b) { return b->isActive(); }));
    }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    btBoxShape groundShape_{btVector3(200, 0.5f, 200)};
    btBoxShape boxShape_{btVector3(0.5f, 0.5f, 0.5f)};
    std::unique_ptr<btRigidBody> ground_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// The same scene as game objects with BoxCollider and Rigidbody components.
class Ours {
public:
    Ours(int n, float height) {
        engine::SceneManager::SetBuildList({{"Boxes", [this, n, height](engine::Scene&, std::string*) {
                                                 auto* ground = engine::GameObject::Create("Ground");
                                                 ground->transform()->set_position({0, -0.5f, 0});
                                                 ground->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
                                                 for (int i = 0; i < n; ++i) {
                                                     const btVector3 p = Place(i, n, height);
                                                     auto* box = engine::GameObject::Create("Box");
                                                     box->transform()->set_position({p.x(), p.y(), p.z()});
                                                     box->AddComponent<engine::BoxCollider>();
                                                     bodies_.push_back(box->AddComponent<engine::Rigidbody>());
                                                 }
                                                 return true;
                                             }}});
        engine_.Boot(0);
        physics_ = &engine::PhysicsSystem::Current();
    }
    void Step() { physics_->FixedStep(kStep); }
    int Awake() const {
        return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(), [](const auto* b) { return !b->IsSleeping(); }));
    }

private:
    engine::Engine engine_;
    std::vector<engine::Rigidbody*> bodies_;
    engine::PhysicsSystem* physics_ = nullptr;
};

// Microseconds per step over `steps` steps, after `warmup` untimed ones.
template <class World>
double TimeSteps(World& world, int warmup, int steps) {
    for (int i = 0; i < warmup; ++i) world.Step();
    const auto start = Clock::now();
    for (int i = 0; i < steps; ++i) world.Step();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / steps;
}

void RunRounds(benchmark::State& state, float height, int warmup, int steps) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> ours, bare;
    int oursAwake = 0, bareAwake = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        auto runOurs = [&] {
            Ours world(n, height);
            ours.push_back(TimeSteps(world, warmup, steps));
            oursAwake = world.Awake();
        };
        auto runBare = [&] {
            BareBullet world(n, height);
            bare.push_back(TimeSteps(world, warmup, steps));
            bareAwake = world.Awake();
        };
        if (oursFirst) runOurs(), runBare();
        else runBare(), runOurs();
        oursFirst = !oursFirst;
        state.SetIterationTime(ours.back() * 1e-6);
    }
    const double o = Median(ours), b = Median(bare);
    state.counters["ours_us"] = o;
    state.counters["bullet_us"] = b;
    state.counters["ratio"] = b > 0 ? o / b : 0.0;
    // Bodies still awake at the end of the last round: the two sides must agree on what "at rest" means.
    state.counters["awake"] = oursAwake;
    state.counters["bullet_awake"] = bareAwake;
}

void BM_PhysicsBoxesFalling(benchmark::State& state) { RunRounds(state, kFallHeight, 0, kFallingSteps); }
void BM_PhysicsBoxesResting(benchmark::State& state) { RunRounds(state, kRestHeight, kSettleSteps, kRestingSteps); }

BENCHMARK(BM_PhysicsBoxesFalling)->Arg(100)->Arg(1000)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsBoxesResting)->Arg(100)->Arg(1000)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
