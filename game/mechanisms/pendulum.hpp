#pragma once
/// `Pendulum`: swings its object about the world x and/or z axis, angle =
/// `maxRotation` × sin(game clock × `speed`) degrees, and fires
/// `onPeakReached` at each end of the swing.
///
/// At `Start` it takes the current angle as `lastChange` and the sign of the
/// angle's rate, `maxRotation` × `speed` × cos(clock × `speed`) > 0, as
/// `forth`, so the first frame never reads as a change of direction. Each
/// frame it sets the world rotation to Euler (angle or 0, 0, angle or 0) and,
/// when the angle went the other way than `forth` says (strictly), fires
/// `onPeakReached` in order and inverts `forth`. With neither `X` nor `Z`
/// the rotation stays (0, 0, 0) and nothing fires.

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/world_hash.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class Pendulum : public engine::MonoBehaviour {
 public:
  bool X = false;
  bool Z = false;
  /// Radians per second of game clock.
  float speed = 2;
  /// Degrees.
  float maxRotation = 45;
  std::vector<Tools::Selector> onPeakReached;

  /// Run-time state: the angle set on the previous frame (degrees), and
  /// whether it is increasing.
  float lastChange = 0;
  bool forth = false;

  /// The angle at game clock `time` (degrees).
  [[nodiscard]] float AngleAt(float time) const;

  void Start() override;
  void Update() override;
  void HashState(engine::StateHasher& hash) const override { hash.Add(forth); }

  static void Describe(engine::Fields<Pendulum>& f);
};

}  // namespace Oskavel::TumboKruffel
