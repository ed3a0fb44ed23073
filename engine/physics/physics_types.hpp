#pragma once
/// Plain types shared by the physics scenes and the physics components: ids,
/// body kinds, constraint flags, force modes, detection modes and events. No
/// Bullet or Box2D type appears here.

#include <compare>
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

/// A collider in a `PhysicsScene`. Ids count up from 1 in creation order and
/// are never reused, so sorting by id sorts by creation. The zero id is none.
struct ColliderId {
  uint32_t value = 0;
  [[nodiscard]] explicit operator bool() const { return value != 0; }
  friend auto operator<=>(const ColliderId&, const ColliderId&) = default;
};

/// A rigid body in a `PhysicsScene`; numbered like `ColliderId`.
struct BodyId {
  uint32_t value = 0;
  [[nodiscard]] explicit operator bool() const { return value != 0; }
  friend auto operator<=>(const BodyId&, const BodyId&) = default;
};

/// How a body moves. Static bodies never move on their own; kinematic bodies
/// move only where their owner puts them (and push dynamic bodies on the way);
/// dynamic bodies are simulated.
enum class BodyType { Static, Kinematic, Dynamic };

/// Axes a body may not move along or turn about, in world axes. Values are the
/// ones scene files store.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
[[nodiscard]] constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
[[nodiscard]] constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & 126u);
}
/// True when every flag of `flags` is set in `value`.
[[nodiscard]] constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) {
  return (value & flags) == flags;
}

/// Collision detection of a dynamic body. `Discrete` tests positions at the end
/// of each step; `Continuous` and `ContinuousDynamic` sweep the body's own
/// bounding sphere between steps so a fast body does not pass through thin
/// walls; `ContinuousSpeculative` is the same sweep for kinematic bodies.
enum class CollisionDetectionMode {
  Discrete = 0,
  Continuous = 1,
  ContinuousDynamic = 2,
  ContinuousSpeculative = 3
};

/// How `AddForce` reads its vector. `Force` (newtons) and `Acceleration`
/// (m/s², mass-independent) act over the next physics step; `Impulse` (N·s)
/// and `VelocityChange` (m/s, mass-independent) change the velocity at once.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

/// Stored for scene files; the fixed step is rendered as it is.
enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

/// Whether a query reports trigger colliders. `UseGlobal` follows the scene's
/// `queriesHitTriggers` switch.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

/// Every layer.
inline constexpr uint32_t kAllLayers = 0xffffffffu;
/// The layers a query searches when the caller names none: every layer except
/// layer 2 ("Ignore Raycast").
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

/// One hit of a 3D query. `distance` is along the ray or sweep from its origin;
/// `normal` is the surface normal at `point`, facing the ray.
struct PhysicsHit {
  ColliderId collider;
  BodyId body;
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
};

/// One point of a contact between two solid colliders `a` and `b`: `normal`
/// points from `b` towards `a`; `separation` is negative when they overlap;
/// `impulse` is what the solver applied at the point during the step (N·s).
struct ContactPoint {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float separation = 0;
  float impulse = 0;
};

/// Phase of a touching pair in the step that reported it.
enum class ContactPhase { Enter, Stay, Exit };

/// Two colliders that touch, smaller id first. `trigger` is true when either
/// of them is a trigger.
struct ColliderPair {
  ColliderId a;
  ColliderId b;
  bool trigger = false;
  friend auto operator<=>(const ColliderPair&, const ColliderPair&) = default;
};

/// An event of one physics step. Ids may name colliders and bodies destroyed
/// since (an exit after a destruction does). Contact points, relative velocity
/// and impulse are filled for solid enter and stay events only.
struct PhysicsEvent {
  ContactPhase phase = ContactPhase::Enter;
  ColliderPair pair;
  BodyId bodyA;
  BodyId bodyB;
  std::vector<ContactPoint> contacts;
  /// Velocity of `a`'s material at the first contact point minus that of
  /// `b`'s (m/s), from the velocities both bodies had as the step began: after
  /// the kinematic moves of the step had set their bodies' velocities, before
  /// the solver resolved any contact. An enter therefore reads the impact
  /// velocity (a body landing after a fall of h reads about sqrt(2 g h)
  /// downwards), and a stay reads how the two were moving into the step (about
  /// zero for a body at rest on another). A static side counts as still.
  Vector3 relativeVelocity{0, 0, 0};
  /// Sum of the contact impulses along their normals (N·s), towards `a`.
  Vector3 impulse{0, 0, 0};
};

}  // namespace engine
