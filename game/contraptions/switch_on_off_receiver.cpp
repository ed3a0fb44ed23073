/*
 * Turns the switch's state number into an on/off animator parameter by comparing it with this
 * receiver's own `_id`.
 */
#include "game/contraptions/switch_on_off_receiver.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"
#include "game/contraptions/switch_receiver_operations.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(SwitchOnOff_Receiver, "Oskavel.TumboKruffel.SwitchOnOff_Receiver");

void SwitchOnOff_Receiver::Describe(engine::Fields<SwitchOnOff_Receiver>& f) {
  f.Add("animator", &SwitchOnOff_Receiver::animator)
      .Add("animatiorBoolean", &SwitchOnOff_Receiver::animatiorBoolean);
  DescribeSwitchReceiver(f);
}

// With receivers numbered 0 to 2, state 1 sets true on the second and false on the others.
void SwitchOnOff_Receiver::OnNotify(int activeID) {
  if (engine::Animator* a = engine::Require(*this, animator, "animator"))
    a->SetBool(animatiorBoolean, activeID == _id);
}

}  // namespace Oskavel::TumboKruffel
