/*
 * Hands the switch's state number unchanged to an integer animator parameter, so one animator can
 * tell all the states apart.
 */
#include "game/contraptions/switch_variator_receiver.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"
#include "game/contraptions/switch_receiver_operations.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(SwitchVariator_Receiver, "Oskavel.TumboKruffel.SwitchVariator_Receiver");

void SwitchVariator_Receiver::Describe(engine::Fields<SwitchVariator_Receiver>& f) {
  f.Add("animator", &SwitchVariator_Receiver::animator)
      .Add("animatiorInt", &SwitchVariator_Receiver::animatiorInt);
  DescribeSwitchReceiver(f);
}

void SwitchVariator_Receiver::OnNotify(int activeID) {
  // `_id` plays no part here: state 2 writes 2, whichever index this receiver was given.
  if (engine::Animator* a = engine::Require(*this, animator, "animator"))
    a->SetInteger(animatiorInt, activeID);
}

}  // namespace Oskavel::TumboKruffel
