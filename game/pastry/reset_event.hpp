#pragma once
/// `ResetEvent`: fires `onReset` in order each time the pastry respawns from
/// `area`, which it registers with at start (when set).

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "game/pastry/resetable.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class WayPoint_Area;

class ResetEvent : public engine::MonoBehaviour, public IResetable {
 public:
  /// The checkpoint to register with; may be none.
  engine::Handle<WayPoint_Area> area;
  std::vector<Tools::Selector> onReset;

  void Reset() override;
  void Start() override;

  static void Describe(engine::Fields<ResetEvent>& f);
};

}  // namespace Oskavel::TumboKruffel
