#pragma once
/// `Physics2D`: static queries of the current world's 2D physics
/// (`World::Current()`); without one they find nothing. Queries see
/// colliders as the last physics step placed them.

#include <limits>
#include <vector>

#include "engine/physics/physics_components_2d.hpp"

namespace engine {

class Physics2D {
 public:
  static constexpr int DefaultRaycastLayers = static_cast<int>(kDefaultRaycastLayers);
  static constexpr int AllLayers = -1;

  /// Every collider on the 2D ray, one hit each, nearest first.
  [[nodiscard]] static std::vector<RaycastHit2D> RaycastAll(
      Vector2 origin, Vector2 direction, float distance = std::numeric_limits<float>::infinity(),
      int layerMask = DefaultRaycastLayers);
  /// Every collider under a 3D ray (each in its own z plane), nearest first.
  [[nodiscard]] static std::vector<RaycastHit2D> GetRayIntersectionAll(
      Vector3 origin, Vector3 direction, float distance = std::numeric_limits<float>::infinity(),
      int layerMask = DefaultRaycastLayers);
  /// The first collider, in creation order, that contains the point.
  [[nodiscard]] static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
  /// Whether queries report triggers (true by default).
  [[nodiscard]] static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
};

}  // namespace engine
