/*
 * Ties a list of selectors to a checkpoint: `Start` hands this object over, and the checkpoint's
 * reset then calls back into `Reset`, which content can also invoke as an operation.
 */
#include "game/pastry/reset_event.hpp"

#include "engine/scene/component_type.hpp"
#include "game/pastry/way_point_area.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(ResetEvent, "Oskavel.TumboKruffel.ResetEvent");

void ResetEvent::Describe(engine::Fields<ResetEvent>& f) {
  f.Add("area", &ResetEvent::area).Add("onReset", &ResetEvent::onReset);
  f.Operation<&ResetEvent::Reset>("Reset");
}

void ResetEvent::Start() {
  if (WayPoint_Area* checkpoint = area.Get()) checkpoint->Register(this);
}

void ResetEvent::Reset() {
  for (Tools::Selector& s : onReset) s.Fire();
}

}  // namespace Oskavel::TumboKruffel
