#pragma once
/// `Physics`: static queries and settings of the current world's 3D physics
/// (`World::Current()`). Without a current world every query finds nothing
/// and every setting reads its default. Queries see colliders as the last
/// physics step placed them (see physics_world.hpp); `SyncTransforms` brings
/// in moves made since. Directions need not be unit length; distances are
/// along the normalised direction.

#include <vector>

#include "engine/physics/physics_components.hpp"

namespace engine {

class Physics {
 public:
  static constexpr int DefaultRaycastLayers = static_cast<int>(kDefaultRaycastLayers);
  static constexpr int AllLayers = -1;

  [[nodiscard]] static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                    int layerMask = DefaultRaycastLayers,
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The nearest hit into `hit`; false (and `hit` untouched) when none.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider on the ray, one hit each, nearest first.
  [[nodiscard]] static std::vector<RaycastHit> RaycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The nearest collider a moving sphere meets, ignoring those it overlaps at its start.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider the sphere meets, nearest first; those it overlaps at its
  /// start come first with distance 0.
  [[nodiscard]] static std::vector<RaycastHit> SphereCastAll(
      Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
      int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Colliders touching or inside the sphere, in creation order.
  [[nodiscard]] static std::vector<Collider*> OverlapSphere(
      Vector3 position, float radius, int layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  [[nodiscard]] static std::vector<Collider*> OverlapBox(
      Vector3 center, Vector3 halfExtents, Quaternion orientation = {1, 0, 0, 0}, int layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// (0, -9.81, 0) by default.
  [[nodiscard]] static Vector3 gravity();
  static void SetGravity(Vector3 gravity);
  /// Whether ray casts hit back faces of mesh triangles (false by default).
  [[nodiscard]] static bool queriesHitBackfaces();
  static void SetQueriesHitBackfaces(bool hit);
  /// Whether queries report triggers by default (true by default).
  [[nodiscard]] static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  [[nodiscard]] static bool GetIgnoreLayerCollision(int layer1, int layer2);
  /// Applies every field and transform change to the simulation now.
  static void SyncTransforms();
};

}  // namespace engine
