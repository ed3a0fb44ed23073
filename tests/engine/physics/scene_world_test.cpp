// `SceneWorld` skips Bullet's passes over resting objects; stepped beside
// Bullet's own world with the same objects it must keep the broadphase in
// the same state: the same boxes, trees and pairs in the same order.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/bullet_scene.hpp"

namespace engine {
namespace {

template <class World>
struct Twin {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  // Bullet's pass then skips sleeping objects, as it did for `PhysicsScene`.
  Twin() { world.setForceUpdateAllAabbs(false); }

  ~Twin() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  btTransform At(btVector3 position) {
    btTransform t = btTransform::getIdentity();
    t.setOrigin(position);
    return t;
  }

  // As `PhysicsScene` adds static colliders: solid ones asleep, triggers
  // never sleeping.
  void Static(btVector3 position, btVector3 half, bool trigger) {
    shapes.push_back(std::make_unique<btBoxShape>(half));
    auto& o = objects.emplace_back(std::make_unique<btCollisionObject>());
    o->setCollisionShape(shapes.back().get());
    o->setWorldTransform(At(position));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    o->forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world.addCollisionObject(o.get(), 2, 1);
  }

  void Body(btVector3 position, btVector3 velocity) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    btVector3 inertia;
    shapes.back()->calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
    info.m_startWorldTransform = At(position);
    auto body = std::make_unique<btRigidBody>(info);
    body->setLinearVelocity(velocity);
    world.addRigidBody(body.get(), 1, 3);
    objects.push_back(std::move(body));
  }

  void Step() { world.stepSimulation(0.02f, 0, 0.02f); }
};

// Each object's place in the broadphase, and the pairs as object indices.
struct Broadphase {
  std::vector<std::vector<float>> boxes;
  std::vector<int> pairs;
  bool operator==(const Broadphase&) const = default;
};

template <class World>
Broadphase Read(Twin<World>& twin) {
  Broadphase b;
  auto index = [&](const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject)->getWorldArrayIndex();
  };
  for (auto& o : twin.objects) {
    const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
    const btDbvtVolume& leaf = proxy->leaf->volume;
    b.boxes.push_back({proxy->m_aabbMin.x(), proxy->m_aabbMin.y(), proxy->m_aabbMax.x(), proxy->m_aabbMax.y(),
                       leaf.Mins().x(), leaf.Mins().y(), leaf.Maxs().x(), leaf.Maxs().y(),
                       proxy->stage == btDbvtBroadphase::STAGECOUNT ? 1.0f : 0.0f,
                       o->getWorldTransform().getOrigin().x(), o->getWorldTransform().getOrigin().y()});
  }
  btOverlappingPairCache* cache = twin.broadphase.getOverlappingPairCache();
  for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
    const btBroadphasePair& pair = cache->getOverlappingPairArray()[i];
    b.pairs.push_back(index(pair.m_pProxy0));
    b.pairs.push_back(index(pair.m_pProxy1));
  }
  return b;
}

TEST(SceneWorld, KeepsTheBroadphaseOfBulletsOwnStep) {
  Twin<SceneWorld> scene;
  Twin<btDiscreteDynamicsWorld> bullet;
  auto both = [&](auto&& build) {
    build(scene);
    build(bullet);
  };
  both([](auto& t) {
    t.Static({0, -0.5f, 0}, {20, 0.5f, 2}, false);
    // Trigger slabs on the floor, one only a hair away from the box's path.
    for (int i = 0; i < 4; ++i)
      t.Static({2.0f + 3.0f * static_cast<float>(i), 0.5f, 0}, {0.5f, 0.5f, 1}, true);
    t.Static({4, 1.51f, 0}, {0.5f, 0.5f, 1}, true);
    t.Body({0, 0.5f, 0}, {5, 0, 0});
  });
  for (int step = 0; step < 150; ++step) {
    // A trigger added while the body moves, ahead of it.
    if (step == 40) both([](auto& t) { t.Static({9.5f, 1.5f, 0}, {0.5f, 1.5f, 1}, true); });
    scene.Step();
    bullet.Step();
    ASSERT_EQ(Read(scene), Read(bullet)) << "step " << step;
  }
}

}  // namespace
}  // namespace engine
