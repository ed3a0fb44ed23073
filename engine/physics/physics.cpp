/*
 * Forwards game code's static physics calls to the simulation of whichever world is current. The
 * PhysicsWorld is looked up afresh on each call and nothing is kept between calls, so a setting
 * lives in one world's scene and does not follow a change of world. Queries run in the scene,
 * which answers with its own hit records and ids; the PhysicsWorld then turns these into
 * RaycastHit records or Collider pointers. Queries do not sync by themselves, so code that has
 * moved objects since the last step calls SyncTransforms before querying.
 */
#include "engine/physics/physics.hpp"

#include "engine/physics/physics_world.hpp"
#include "engine/scene/world.hpp"

namespace engine {

namespace {

// Null both without a current world and when GetSystem yields none, so callers need a single
// check.
PhysicsWorld* Current() {
  World* world = World::Current();
  return world == nullptr ? nullptr : world->GetSystem<PhysicsWorld>();
}

std::vector<RaycastHit> Hits(const PhysicsWorld& w, const std::vector<PhysicsHit>& hits) {
  std::vector<RaycastHit> out;
  out.reserve(hits.size());
  for (const PhysicsHit& h : hits) out.push_back(w.ToHit(h));
  return out;
}

// Drops ids that ColliderOf cannot resolve to a component, so the result can be shorter than
// `ids`; the remaining order is kept.
std::vector<Collider*> Colliders(const PhysicsWorld& w, const std::vector<ColliderId>& ids) {
  std::vector<Collider*> out;
  for (ColliderId id : ids) {
    if (Collider* c = w.ColliderOf(id)) out.push_back(c);
  }
  return out;
}

// The cast keeps the bit pattern: AllLayers, -1, becomes 0xffffffff, a bit for each of the 32
// layers.
uint32_t Mask(int layerMask) { return static_cast<uint32_t>(layerMask); }

}  // namespace

// Runs the full query and discards the hit, so both overloads agree on whether something was hit.
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorld* w = Current();
  if (w == nullptr) return false;
  const auto found = w->scene().Raycast(origin, direction, maxDistance, Mask(layerMask), triggers);
  if (!found) return false;
  hit = w->ToHit(*found);
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* w = Current();
  if (w == nullptr) return {};
  return Hits(*w, w->scene().RaycastAll(origin, direction, maxDistance, Mask(layerMask), triggers));
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* w = Current();
  if (w == nullptr) return false;
  const auto found = w->scene().SphereCast(origin, radius, direction, maxDistance, Mask(layerMask), triggers);
  if (!found) return false;
  hit = w->ToHit(*found);
  return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
  PhysicsWorld* w = Current();
  if (w == nullptr) return {};
  return Hits(*w,
              w->scene().SphereCastAll(origin, radius, direction, maxDistance, Mask(layerMask), triggers));
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  PhysicsWorld* w = Current();
  if (w == nullptr) return {};
  return Colliders(*w, w->scene().OverlapSphere(position, radius, Mask(layerMask), triggers));
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* w = Current();
  if (w == nullptr) return {};
  return Colliders(*w, w->scene().OverlapBox(center, halfExtents, orientation, Mask(layerMask), triggers));
}

Vector3 Physics::gravity() {
  PhysicsWorld* w = Current();
  return w == nullptr ? Vector3{0, -9.81f, 0} : w->scene().gravity();
}

void Physics::SetGravity(Vector3 gravity) {
  // Without a current world the value is dropped, not stored for a later one.
  if (PhysicsWorld* w = Current()) w->scene().SetGravity(gravity);
}

bool Physics::queriesHitBackfaces() {
  PhysicsWorld* w = Current();
  return w != nullptr && w->scene().queriesHitBackfaces;
}

void Physics::SetQueriesHitBackfaces(bool hit) {
  if (PhysicsWorld* w = Current()) w->scene().queriesHitBackfaces = hit;
}

bool Physics::queriesHitTriggers() {
  PhysicsWorld* w = Current();
  // A missing world reads as true here but as false in queriesHitBackfaces, matching the two
  // defaults.
  return w == nullptr || w->scene().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* w = Current()) w->scene().queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsWorld* w = Current()) w->scene().layers().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* w = Current();
  // False without a world, meaning the pair collides, as in a fresh CollisionMatrix.
  return w != nullptr && w->scene().layers().GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = Current()) w->SyncTransforms();
}

}  // namespace engine
