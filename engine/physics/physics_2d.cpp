/*
 * Answers 2D queries by handing them to the scene of the current world's Physics2DWorld and
 * converting the scene's hits into records for game code. The world is looked up on each call, and
 * the trigger setting is stored in its scene, so another world has its own value.
 */
#include "engine/physics/physics_2d.hpp"

#include "engine/scene/world.hpp"

namespace engine {

namespace {

Physics2DWorld* Current() {
  World* world = World::Current();
  return world == nullptr ? nullptr : world->GetSystem<Physics2DWorld>();
}

std::vector<RaycastHit2D> Hits(const Physics2DWorld& w, const std::vector<PhysicsHit2D>& hits) {
  std::vector<RaycastHit2D> out;
  out.reserve(hits.size());
  for (const PhysicsHit2D& h : hits) out.push_back(w.ToHit(h));
  return out;
}

}  // namespace

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask) {
  Physics2DWorld* w = Current();
  if (w == nullptr) return {};
  // The cast turns AllLayers, -1, into 0xffffffff, so each layer bit is set.
  return Hits(*w, w->scene().RaycastAll(origin, direction, distance, static_cast<uint32_t>(layerMask)));
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(Vector3 origin, Vector3 direction, float distance,
                                                           int layerMask) {
  Physics2DWorld* w = Current();
  if (w == nullptr) return {};
  return Hits(
      *w, w->scene().GetRayIntersectionAll(origin, direction, distance, static_cast<uint32_t>(layerMask)));
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  Physics2DWorld* w = Current();
  if (w == nullptr) return nullptr;
  const auto found = w->scene().OverlapPoint(point, static_cast<uint32_t>(layerMask));
  // The scene reports an id; no hit gives null without asking ColliderOf.
  return found ? w->ColliderOf(*found) : nullptr;
}

bool Physics2D::queriesHitTriggers() {
  Physics2DWorld* w = Current();
  return w == nullptr || w->scene().queriesHitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
  // Has no effect without a current world; the getter then still reads true.
  if (Physics2DWorld* w = Current()) w->scene().queriesHitTriggers = hit;
}

}  // namespace engine
