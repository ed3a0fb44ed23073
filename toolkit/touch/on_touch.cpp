/*
 * Pairs a press with its release through the pointer id stored between them, while the touch
 * manager's release list decides whether OnRelease is called at all.
 */
#include "toolkit/touch/on_touch.hpp"

#include "engine/core/error.hpp"
#include "engine/scene/component_type.hpp"
#include "toolkit/touch/touch_event_manager.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(OnTouch, "Oskavel.Tools.OnTouch");
TUMBO_COMPONENT(TriggerOnTouch, "Oskavel.Tools.TriggerOnTouch");

void OnTouch::OnPress(PointerData& pe) {
  idInterraction = pe.IdPointer();
  for (Selector& s : onPress) s.Fire();
}

void OnTouch::OnRelease(PointerData& pe) {
  const bool cancel = pe.Type() == PointerData::TypeEvent::Cancel;
  // A cancel skips the id test, since it must unhook whichever pointer is held.
  if (!cancel && pe.IdPointer() != idInterraction) return;
  if (TouchEventManager* manager = TouchEventManager::Instance()) {
    // Undoes the join made for the press; a handler left in the list would fire again at the next
    // release with the same id.
    manager->OnRelease.Remove(PointerHandler::Release(*this));
  }
  if (cancel) return;
  for (Selector& s : onRelease) s.Fire();
}

void TriggerOnTouch::Enabled(bool) { throw engine::NotImplementedError(); }

void TriggerOnTouch::OnPress(PointerData&) { transitionSelect.Play(); }

}  // namespace Oskavel::Tools
