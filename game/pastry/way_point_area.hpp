#pragma once
/// `WayPoint_Area`: a checkpoint. Every collider entering it writes "Enter
/// waypoint " and this object's name to the log; the pastry (tag "base")
/// entering makes it the current pastry's checkpoint. Level objects register
/// with it and are reset, in registration order, when the pastry respawns
/// from it; registrations whose component was destroyed are skipped and
/// dropped.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"
#include "game/pastry/resetable.hpp"

namespace Oskavel::TumboKruffel {

class WayPoint_Area : public engine::MonoBehaviour, public IResetable {
 public:
  /// Its world position is where the pastry reappears.
  engine::Handle<engine::GameObject> respawnPosition;
  /// The checkpoint a skip leads to; may be none.
  engine::Handle<WayPoint_Area> nextWayPoint;

  /// Appends `toRegister` (a component; duplicates allowed). Null does
  /// nothing.
  void Register(IResetable* toRegister);
  /// Resets the live registrations in order, each once even when a reset
  /// registers more, and forgets the destroyed ones.
  void Reset() override;
  /// Run-time state: the registrations in order.
  std::vector<engine::Handle<engine::Component>> toResetOnDeath;

  void OnTriggerEnter(engine::Collider& other) override;
  /// The world hash takes the number of live registrations.
  void HashState(engine::StateHasher& hash) const override;

  static void Describe(engine::Fields<WayPoint_Area>& f);

 private:
  /// The contract each entry of `toResetOnDeath` was registered through, in
  /// the same order; valid while that entry's component lives.
  std::vector<IResetable*> _resetables;
};

}  // namespace Oskavel::TumboKruffel
