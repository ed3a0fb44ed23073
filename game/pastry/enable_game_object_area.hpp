#pragma once
/// `EnableGameObject_Area`: shows or hides `targets` when the pastry (tag
/// "base") enters, and undoes that when the pastry respawns from `area`.
///
/// Entering stops a pending delayed switch, then switches after
/// `timeBeforeDisable` seconds of scaled time (a routine on this component),
/// or at once when that is 0 or less. `Switch(false)` applies
/// `setTargetsActive` to every live target in order, `Switch(true)` its
/// opposite; `Unchange` touches nothing. `Reset` is `Switch(true)` and does
/// not stop a pending delayed switch, which still happens when its delay
/// runs out. Registers with `area`, when set, at start.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"
#include "game/contraptions/enum_to_boolean.hpp"
#include "game/pastry/resetable.hpp"

namespace Oskavel::TumboKruffel {

class WayPoint_Area;

class EnableGameObject_Area : public engine::MonoBehaviour, public IResetable {
 public:
  /// Entries may be none.
  std::vector<engine::Handle<engine::GameObject>> targets;
  EnumToBoolean setTargetsActive = EnumToBoolean::Unchange;
  /// Seconds; 0 or less switches at once.
  float timeBeforeDisable = -1;
  /// The checkpoint to register with; may be none.
  engine::Handle<WayPoint_Area> area;

  /// Applies `setTargetsActive` to the targets, inverted with `opposit`.
  void Switch(bool opposit);
  void Reset() override;
  /// Run-time state: whether a delayed switch is pending.
  [[nodiscard]] bool switchPending() const { return _coroutine.IsRunning(); }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<EnableGameObject_Area>& f);

 private:
  engine::Routine DelayedSwitch();

  engine::RoutineHandle _coroutine;
};

}  // namespace Oskavel::TumboKruffel
