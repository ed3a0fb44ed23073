/*
 * Passes a press on to an ordered list of receivers. The enabled test sits in SendNotify, not in
 * the touch handler, so a direct call obeys it too.
 */
#include "game/contraptions/push_emitter.hpp"

#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(Push_Emitter, "Oskavel.TumboKruffel.Push_Emitter");

void Push_Emitter::Describe(engine::Fields<Push_Emitter>& f) {
  f.Add("receivers", &Push_Emitter::receivers).Add("idTouch", &Push_Emitter::idTouch);
}

void Push_Emitter::Enabled(bool) { throw engine::NotImplementedError(); }

void Push_Emitter::OnPress(Tools::PointerData&) {
  engine::Log::Info("Press " + name());
  SendNotify();
}

void Push_Emitter::SendNotify() {
  // Tests the component flag that OnNotify flips; the touch interface's Enabled() is constant and
  // cannot stand in for it.
  if (!enabled()) return;
  NotifyEach(receivers, [](Push_Receiver& r) { r.OnNotify(); });
}

}  // namespace Oskavel::TumboKruffel
