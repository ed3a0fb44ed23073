/*
 * Splits one touch into two notifications, press and release, each with its own receiver list.
 * Both handlers log and then send through a method that reads the component's enabled flag at that
 * moment, so a flip between the two lets one half through and drops the other.
 */
#include "game/contraptions/push_release_emitter.hpp"

#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"
#include "toolkit/touch/touch_event_manager.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(PushRelease_Emitter, "Oskavel.TumboKruffel.PushRelease_Emitter");

void PushRelease_Emitter::Describe(engine::Fields<PushRelease_Emitter>& f) {
  f.Add("pushReceivers", &PushRelease_Emitter::pushReceivers)
      .Add("releaseReceivers", &PushRelease_Emitter::releaseReceivers);
}

int PushRelease_Emitter::IdInterraction() const { throw engine::NotImplementedError(); }

void PushRelease_Emitter::Enabled(bool) { throw engine::NotImplementedError(); }

void PushRelease_Emitter::OnPress(Tools::PointerData&) {
  engine::Log::Info("Press " + name());
  SendNotifyPush();
}

void PushRelease_Emitter::OnRelease(Tools::PointerData&) {
  if (Tools::TouchEventManager* manager = Tools::TouchEventManager::Instance()) {
    // Taken out before the receivers run and whatever the enabled flag says, so a disabled button
    // does not keep its handler in the list.
    manager->OnRelease.Remove(Tools::PointerHandler::Release(*this));
  }
  engine::Log::Info("Release " + name());
  SendNotifyRelease();
}

void PushRelease_Emitter::SendNotifyPush() {
  if (!enabled()) return;
  NotifyEach(pushReceivers, [](Push_Receiver& r) { r.OnNotify(); });
}

void PushRelease_Emitter::SendNotifyRelease() {
  if (!enabled()) return;
  NotifyEach(releaseReceivers, [](Push_Receiver& r) { r.OnNotify(); });
}

}  // namespace Oskavel::TumboKruffel
