/*
 * Answers a tagged collider's entry by releasing the pastry and then running the area's own
 * events.
 */
#include "game/pastry/release_parent_area.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/component_type.hpp"
#include "game/pastry/base.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(ReleaseParent_Area, "Oskavel.TumboKruffel.ReleaseParent_Area");

void ReleaseParent_Area::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  engine::Log::Info("Base " + other.name() + " is released by " + name());
  // The release is requested before the events fire; with no current pastry they fire all the
  // same.
  if (Base* pastry = Base::instance()) pastry->ForceReleaseParent();
  for (Tools::Selector& s : onDetach) s.Fire();
}

}  // namespace Oskavel::TumboKruffel
