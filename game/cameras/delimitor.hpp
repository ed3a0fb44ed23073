#pragma once
/// `Delimitor`: the limits of a manned camera around one target.
///
/// `Limit(rotation)`: with a = `ClampAngle`(its pitch), c = `ClampAngle`(its
/// yaw) and b, d the same of this object's world rotation, the pitch is
/// clamped into [b − `down`, b + `up`] and the yaw into [d − `left`,
/// d + `right`]; `circular` lifts both limits, `around` the yaw limit. With
/// `useElasticity` each angle moves from the asked one towards its limit by
/// `elasticity` × frame time (clamped to [0, 1]) instead of being cut. The
/// result has no roll.
///
/// `Limit(position)`: a pan offset clamped into `bounds`; with
/// `useElasticity` it may overshoot `bounds` by the margins `limits` (x left,
/// y bottom, z right, w top) and is pulled back towards `bounds` by
/// `elasticity` × frame time.
///
/// `ClampAngle(v)` wraps once: v − 360 when the whole-number part of v is
/// above 180, then v + 360 when it is below −180 (600 gives 240).

#include "engine/core/math.hpp"
#include "engine/render/rect.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::Tools {

class Delimitor : public engine::MonoBehaviour {
 public:
  /// No angular limits at all.
  bool circular = false;
  /// No yaw limit; the pitch stays limited.
  bool around = false;
  /// Kept for level content.
  engine::Vector3 center{0, 0, 0};
  /// Degrees from this object's own orientation.
  float up = 0;
  float right = 0;
  float left = 0;
  float down = 0;
  /// Allowed pan offsets.
  engine::Rect bounds;
  /// Overshoot margins of elastic panning: x left, y bottom, z right, w top.
  engine::Vector4 limits{0, 0, 0, 0};
  bool useElasticity = false;
  /// Pull-back rate per second.
  float elasticity = 0;

  static void Describe(engine::Fields<Delimitor>& f);

  [[nodiscard]] bool Spherical() const { return circular; }
  [[nodiscard]] bool Circular() const { return around; }

  [[nodiscard]] engine::Quaternion Limit(engine::Quaternion rotation) const;
  [[nodiscard]] engine::Vector2 Limit(engine::Vector2 position) const;
  [[nodiscard]] static float ClampAngle(float v);
};

}  // namespace Oskavel::Tools
