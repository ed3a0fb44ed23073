/*
 * Folds a world's state into one 64-bit number held by a single `StateHasher`. Each `Add` ends in
 * `Bytes`, which updates the running `_value`, so the order of the calls counts as much as the
 * values. `WorldHash` passes the same hasher to each component's `HashState`, after the object's
 * own data.
 */
#include "engine/scene/world_hash.hpp"

#include "engine/physics/physics_components.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine {

StateHasher& StateHasher::Bytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    // Unsigned multiplication wraps modulo 2^64, so a long input cannot overflow into undefined
    // behaviour.
    _value ^= bytes[i];
    _value *= 1099511628211ull;
  }
  return *this;
}

StateHasher& StateHasher::Add(Vector3 value) { return Add(value.x).Add(value.y).Add(value.z); }

// Component by component, so q and -q hash differently although they turn a vector the same way.
StateHasher& StateHasher::Add(Quaternion value) {
  return Add(value.x).Add(value.y).Add(value.z).Add(value.w);
}

StateHasher& StateHasher::Add(std::string_view text) {
  // The length keeps neighbouring strings apart: without it, "ab" then "c" would feed the same
  // bytes as "a" then "bc".
  Add(static_cast<uint64_t>(text.size()));
  return Bytes(text.data(), text.size());
}

uint64_t WorldHash(const World& world) {
  StateHasher hash;
  const PhysicsWorld* physics = world.GetSystem<PhysicsWorld>();
  for (const GameObject* o : world.AllObjects(true)) {
    hash.Add(o->name).Add(o->activeInHierarchy());
    hash.Add(o->transform().position()).Add(o->transform().rotation());
    for (const auto& component : o->components()) {
      // Read from the simulation without applying pending field changes, so
      // hashing never changes the run.
      if (const auto* body = dynamic_cast<const Rigidbody*>(component.get());
          body && physics && body->bodyId()) {
        const PhysicsScene& scene = physics->scene();
        hash.Add(scene.BodyPosition(body->bodyId())).Add(scene.BodyRotation(body->bodyId()));
        hash.Add(scene.Velocity(body->bodyId())).Add(scene.AngularVelocity(body->bodyId()));
      }
      component->HashState(hash);
    }
  }
  return hash.value();
}

}  // namespace engine
