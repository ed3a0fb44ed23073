/*
 * Turns a push notification into an animator trigger. The animator handle is resolved again at
 * each notification, so one that was unset or destroyed in the meantime ends the call before
 * SetTrigger is reached.
 */
#include "game/contraptions/push_animation_receiver.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(PushAnimation_Receiver, "Oskavel.TumboKruffel.PushAnimation_Receiver");

void PushAnimation_Receiver::Describe(engine::Fields<PushAnimation_Receiver>& f) {
  f.Add("animator", &PushAnimation_Receiver::animator)
      .Add("animatiorTrigger", &PushAnimation_Receiver::animatiorTrigger);
}

void PushAnimation_Receiver::OnNotify() {
  if (engine::Animator* a = engine::Require(*this, animator, "animator")) a->SetTrigger(animatiorTrigger);
}

}  // namespace Oskavel::TumboKruffel
