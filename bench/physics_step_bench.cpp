// 1,000 spheres and boxes dropped on a floor, 600 steps at 60 Hz, stepped by
// the engine against the same bodies in a bare Bullet world.
//
// BM_EngineStep: scene objects with Rigidbody and Box/SphereCollider
// components in a World, run with `World::Frame` (one fixed step a frame):
// fields and transforms applied, the step, pose write-back, touching pairs
// and their delivery (no component here listens, so no call-back runs).
// BM_BareBulletStep: the same shapes, poses, masses, friction and sleeping
// thresholds (Bullet's defaults) in a btDiscreteDynamicsWorld with the same
// broadphase, solver and collision configuration, stepped alone.
// Building and tearing down either scene is not timed. Both report how many
// bodies sleep at the end.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio.hpp"

namespace {

constexpr int kBodies = 1000;
constexpr int kSteps = 600;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kFriction = 0.6f;

struct Drop {
  engine::Vector3 position;
  bool sphere;
};

// Ten layers of 10 × 10, 1.5 m apart, each shifted a little so the stacks
// topple and settle rather than stand.
std::vector<Drop> Drops() {
  engine::Rng rng(7);
  std::vector<Drop> drops;
  for (int i = 0; i < kBodies; ++i) {
    const int x = i % 10, z = (i / 10) % 10, y = i / 100;
    drops.push_back({{(x - 4.5f) * 1.5f + rng.Range(-0.2f, 0.2f), 1.0f + y * 1.5f,
                      (z - 4.5f) * 1.5f + rng.Range(-0.2f, 0.2f)},
                     i % 2 == 0});
  }
  return drops;
}

struct EngineScene {
  std::unique_ptr<engine::World> world;
  std::vector<engine::Rigidbody*> bodies;
};

EngineScene MakeEngineScene() {
  EngineScene s;
  engine::WorldSettings settings;
  settings.fixedDeltaTime = kStep;
  s.world = std::make_unique<engine::World>(settings);
  engine::GameObject* floor = s.world->CreateGameObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};
  for (const Drop& d : Drops()) {
    engine::GameObject* o = s.world->CreateGameObject(d.sphere ? "Ball" : "Crate");
    o->transform().SetPosition(d.position);
    if (d.sphere) {
      o->AddComponent<engine::SphereCollider>();
    } else {
      o->AddComponent<engine::BoxCollider>();
    }
    s.bodies.push_back(o->AddComponent<engine::Rigidbody>());
  }
  s.world->Frame(0);  // starts, no step
  return s;
}

int Sleeping(EngineScene& s) {
  int n = 0;
  for (engine::Rigidbody* b : s.bodies) n += b->IsSleeping() ? 1 : 0;
  return n;
}

void BM_EngineStep(benchmark::State& state) {
  int asleep = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EngineScene s = MakeEngineScene();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) s.world->Frame(kStep);
    state.PauseTiming();
    asleep = Sleeping(s);
    s = {};
    state.ResumeTiming();
  }
  state.counters["asleep"] = asleep;
  static bool noted = false;
  if (!std::exchange(noted, true)) {
    bench::Note("note engine bodies asleep after 600 steps: " + std::to_string(asleep));
  }
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMillisecond);

struct BareScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape floorShape{btVector3(30, 0.5f, 30)};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btCollisionObject floor;

  BareScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    // Bullet multiplies the frictions of a contact: this gives the engine's
    // averaged 0.6.
    const float friction = std::sqrt(kFriction);
    btTransform pose = btTransform::getIdentity();
    pose.setOrigin(btVector3(0, -0.5f, 0));
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(pose);
    floor.setFriction(friction);
    floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    for (const Drop& d : Drops()) {
      std::unique_ptr<btCollisionShape> shape;
      if (d.sphere) {
        shape = std::make_unique<btSphereShape>(0.5f);
      } else {
        shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
      }
      btVector3 inertia;
      shape->calculateLocalInertia(1.0f, inertia);
      pose.setOrigin(btVector3(d.position.x, d.position.y, d.position.z));
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape.get(), inertia);
      info.m_startWorldTransform = pose;
      info.m_friction = friction;
      // The engine's angular drag of 0.05 per second.
      info.m_angularDamping = 0.05f;
      auto body = std::make_unique<btRigidBody>(info);
      world.addRigidBody(body.get());
      shapes.push_back(std::move(shape));
      bodies.push_back(std::move(body));
    }
  }
  ~BareScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
  }
};

void BM_BareBulletStep(benchmark::State& state) {
  int asleep = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<BareScene>();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) s->world.stepSimulation(kStep, 0, kStep);
    state.PauseTiming();
    asleep = 0;
    for (auto& b : s->bodies) asleep += b->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
    s.reset();
    state.ResumeTiming();
  }
  state.counters["asleep"] = asleep;
  static bool noted = false;
  if (!std::exchange(noted, true)) {
    bench::Note("note bare Bullet bodies asleep after 600 steps: " + std::to_string(asleep));
  }
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMillisecond);

}  // namespace

TUMBO_RATIO(physics_step_over_bare_bullet, "BM_EngineStep", "BM_BareBulletStep", "<=", 1.2);
