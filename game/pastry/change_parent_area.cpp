/*
 * Hands the pastry over to a parent transform and back to the scene root. Entry records the link
 * on both sides, in `_base` here and in `_parent_Area` there, and the pastry uses its side to call
 * `ReleaseChild` on a jump or a death.
 */
#include "game/pastry/change_parent_area.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "game/pastry/base.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(ChangeParent_Area, "Oskavel.TumboKruffel.ChangeParent_Area");

void ChangeParent_Area::Describe(engine::Fields<ChangeParent_Area>& f) {
  f.Add("targetParent", &ChangeParent_Area::targetParent)
      .Add("disableRigidBody", &ChangeParent_Area::disableRigidBody)
      .Add("releaseOnDisable", &ChangeParent_Area::releaseOnDisable)
      .Add("onAttach", &ChangeParent_Area::onAttach);
}

void ChangeParent_Area::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  Base* pastry = other.GetComponent<Base>();
  if (pastry == nullptr) return;
  engine::Log::Info("Base " + other.name() + " is Parented by " + name());
  other.transform().SetParent(targetParent.Get(), true);
  _base = pastry;
  if (Base* current = Base::instance()) current->_parent_Area = this;
  for (Tools::Selector& s : onAttach) s.Fire();
  if (disableRigidBody) pastry->SetKinematic(true);
}

void ChangeParent_Area::ReleaseChild() {
  Base* pastry = _base.Get();
  if (pastry == nullptr) return;
  pastry->transform().SetParent(nullptr, true);
  // Applied even if this area never made the pastry kinematic, so a caller that wants it frozen
  // has to freeze it after the release.
  pastry->SetKinematic(false);
  if (disableRigidBody) _base.Reset();
  // Clears the pastry's link only if it still names this area.
  if (Base* current = Base::instance()) current->ReleasedByParent(this);
}

void ChangeParent_Area::OnDisable() {
  if (releaseOnDisable) ReleaseChild();
}

}  // namespace Oskavel::TumboKruffel
