#pragma once
/// `AreaEvent`: a trigger volume that fires `onEnter` when the pastry (a
/// collider whose object is tagged "base") comes in and passes its tests, and
/// `onExit` when it leaves after that.
///
/// The entry check, run when a collider enters and from the dwell count:
///  1. the collider's object is tagged "base";
///  2. with `sidedTrigger`, the angle between the pastry body's unit velocity
///     and the opposite of `directionnalTrigger` is at most `angleTrigger`
///     (0 when either is zero, so a pastry at rest passes);
///  3. with `timedTrigger`, the dwell time has reached `timeToTrigger`;
///  4. then the area is fired (`entered()`) and `onEnter` fires in order.
/// It does not look at `entered()`: without `timedTrigger` every entry that
/// passes fires again.
///
/// Dwell: each physics step the pastry stays inside with `timedTrigger` and
/// the dwell time below `timeToTrigger`, the step's length is added and the
/// entry check runs. Any collider leaving the volume, tagged or not, clears
/// the dwell time; the pastry leaving a fired area first fires `onExit`.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class AreaEvent : public engine::MonoBehaviour {
 public:
  bool sidedTrigger = false;
  /// Degrees.
  float angleTrigger = 90;
  /// Points towards the side the pastry must come from; normalised at start.
  engine::Vector3 directionnalTrigger{0, 0, 0};
  bool timedTrigger = false;
  /// Seconds.
  float timeToTrigger = 5;
  std::vector<Tools::Selector> onEnter;
  std::vector<Tools::Selector> onExit;

  /// Run-time state: fired and not left since.
  [[nodiscard]] bool entered() const { return _entered; }
  /// Run-time state: seconds of the current stay counted so far.
  [[nodiscard]] float timeEntered() const { return _timeEntered; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Describe(engine::Fields<AreaEvent>& f);

 private:
  void EntryCheck(engine::Collider& other);

  bool _entered = false;
  float _timeEntered = 0;
};

}  // namespace Oskavel::TumboKruffel
