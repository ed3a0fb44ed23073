/*
 * Switches a list of objects on the pastry's entry, at once or through a delayed routine, and
 * switches them back when the checkpoint calls `Reset`.
 */
#include "game/pastry/enable_game_object_area.hpp"

#include "engine/physics/physics_components.hpp"
#include "engine/scene/component_type.hpp"
#include "game/pastry/way_point_area.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(EnableGameObject_Area, "Oskavel.TumboKruffel.EnableGameObject_Area");

void EnableGameObject_Area::Describe(engine::Fields<EnableGameObject_Area>& f) {
  f.Add("targets", &EnableGameObject_Area::targets)
      .Add("setTargetsActive", &EnableGameObject_Area::setTargetsActive)
      .Add("timeBeforeDisable", &EnableGameObject_Area::timeBeforeDisable)
      .Add("area", &EnableGameObject_Area::area);
  f.Operation<&EnableGameObject_Area::Switch>("Switch");
  f.Operation<&EnableGameObject_Area::Reset>("Reset");
}

void EnableGameObject_Area::Start() {
  if (WayPoint_Area* checkpoint = area.Get()) checkpoint->Register(this);
}

void EnableGameObject_Area::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  // A new entry restarts the delay: with 2 seconds and entries at 0 and 1.5, the targets switch
  // once, at 3.5.
  if (_coroutine.IsRunning()) StopCoroutine(_coroutine);
  if (timeBeforeDisable > 0) {
    _coroutine = StartCoroutine(DelayedSwitch());
  } else {
    Switch(false);
  }
}

engine::Routine EnableGameObject_Area::DelayedSwitch() {
  co_await engine::WaitForSeconds{timeBeforeDisable};
  Switch(false);
}

void EnableGameObject_Area::Switch(bool opposit) {
  if (setTargetsActive == EnumToBoolean::Unchange) return;
  // The comparison inverts the setting when `opposit` is true: True gives active on entry and
  // inactive on reset, False gives the reverse. `Unchange` must return earlier, or it would count
  // as False here.
  const bool active = (setTargetsActive == EnumToBoolean::True) != opposit;
  for (const auto& target : targets) {
    if (engine::GameObject* object = target.Get()) object->SetActive(active);
  }
}

void EnableGameObject_Area::Reset() { Switch(true); }

}  // namespace Oskavel::TumboKruffel
