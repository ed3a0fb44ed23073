#pragma once
/// `Puzzle_LinearDrag`: a sliding block dragged by one finger along
/// `axisOfTranslation` between two stops, optionally snapped to a half-unit
/// grid of its parent's space on release.
///
/// 1. Press: the piece holds the pointer, finds its stops again (a sphere
///    swept from just inside each face of its box until it meets another
///    collider; the stop is where the piece stands flush against it, or its
///    own position when nothing is met), logs "Press " and its object's name
///    and fires `onBeginDrag`.
/// 2. Drag records of that pointer: the finger's ray meets the plane through
///    the piece's press position facing −`axisOfTouch` (a ray that misses it
///    from the front is ignored); the piece moves by that point's movement
///    along the line between the stops, clamped onto the line, so a finger
///    past a stop leaves the piece flush at it. Each record draws, for
///    0.1 s, a green debug line from the ray's origin to the point with a
///    cross on it (debug_marks.hpp), and a cyan line between the stops with
///    small crosses on them.
/// 3. Release of that pointer or any `Cancel`: logs "Release " and its
///    object's name, snaps when `snapOnRelease` (`MyRound`), fires
///    `onEndDrag` and leaves the touch manager's lists.
///
/// The box's `center` is added to the world position unrotated and its
/// `size` is not scaled.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "toolkit/playback/selector.hpp"
#include "toolkit/touch/touchable.hpp"

namespace Oskavel::TumboKruffel {

class Puzzle_LinearDrag : public engine::MonoBehaviour, public Tools::IDragable {
 public:
  /// The sliding axis in the piece's local space.
  engine::Vector3 axisOfTranslation{0, 0, 0};
  /// The normal of the plane the finger is tracked on.
  engine::Vector3 axisOfTouch{0, 0, 0};
  bool snapOnRelease = false;
  /// The piece's extent; the box collider on the same object when not set.
  engine::Handle<engine::BoxCollider> _collider;
  /// World position of the piece at the last press.
  engine::Vector3 _initialPosition{0, 0, 0};
  /// Last point where the finger's ray met the touch plane.
  engine::Vector3 _lastPosition{0, 0, 0};
  bool _isDragEnable = false;
  /// World positions of the piece at its stops, in the + (A) and − (B)
  /// direction of its axis.
  engine::Vector3 _limitA{0, 0, 0};
  engine::Vector3 _limitB{0, 0, 0};
  std::vector<Tools::Selector> onBeginDrag;
  std::vector<Tools::Selector> onEndDrag;
  /// The pointer that holds the piece.
  int idInteraction = 0;

  static void Describe(engine::Fields<Puzzle_LinearDrag>& f);

  void Start() override;
  void HashState(engine::StateHasher& hash) const override;

  /// Raises `engine::NotImplementedError`; the touch manager never reads it.
  [[nodiscard]] int IdInterraction() const override;
  /// Always true.
  [[nodiscard]] bool Enabled() const override { return true; }
  /// Raises `engine::NotImplementedError`.
  void Enabled(bool value) override;
  void OnPress(Tools::PointerData& pe) override;
  void OnDrag(Tools::PointerData& pe) override;
  void OnRelease(Tools::PointerData& pe) override;

  /// Half the box's extent along the axis, in world orientation.
  [[nodiscard]] engine::Vector3 VectorAxisHalf() const;
  [[nodiscard]] engine::Vector3 VectorAxisCast() const { return VectorAxisHalf() * 0.98f; }
  /// A point just inside the box's face on side `way` (true: +).
  [[nodiscard]] engine::Vector3 From(bool way) const;
  [[nodiscard]] engine::Vector3 Direction(bool way) const;
  /// The parameter of `t` projected onto the line from `min` (0) to `max`
  /// (1); 0 when the two are the same point.
  [[nodiscard]] static float ReverseLerpVector3(engine::Vector3 min, engine::Vector3 max, engine::Vector3 t);
  void ComputeLimits();
  /// The piece's position at its stop on side `way`.
  [[nodiscard]] engine::Vector3 FindClosest(bool way) const;
  /// Snaps a local position's x and z to the half-unit grid: halves of the
  /// doubled value go to even, and a piece of even length on a half
  /// position moves half a unit along its axis onto a whole one (not from a
  /// negative half). y is kept.
  [[nodiscard]] engine::Vector3 MyRound(engine::Vector3 toRound) const;

 private:
  [[nodiscard]] engine::Vector3 Size() const;
  [[nodiscard]] engine::Vector3 Center() const;
  /// Where the ray meets the touch plane; false when it does not from the front.
  [[nodiscard]] bool TouchPoint(const engine::Ray& ray, engine::Vector3& point) const;
};

}  // namespace Oskavel::TumboKruffel
