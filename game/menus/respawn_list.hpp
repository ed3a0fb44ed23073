#pragma once
/// `RespawnList`: the debug picker of checkpoints. Its options are the
/// names of `_wayPoints`; `ForceRespawn` makes the pastry die and reappear
/// at the chosen one and points the level camera at it again. A choice
/// outside the list does nothing (logged).

#include <vector>

#include "game/pastry/way_point_area.hpp"
#include "toolkit/shell/picker_base.hpp"

namespace Oskavel::Tools {

class RespawnList : public PickerBase {
 public:
  std::vector<engine::Handle<TumboKruffel::WayPoint_Area>> _wayPoints;

  void ForceRespawn();
  /// Fills `_wayPoints` with every checkpoint of the loaded scenes.
  void AutoFillWithRespawn();

  void Start() override;

  static void Describe(engine::Fields<RespawnList>& f);
};

}  // namespace Oskavel::Tools
