#pragma once
/// The operations every switch receiver offers content: "AttributID" (int)
/// and "OnNotify" (int), called on the receiver's own overrides.

#include "engine/scene/operations.hpp"
#include "game/contraptions/receivers.hpp"

namespace Oskavel::TumboKruffel {

template <class T>
void DescribeSwitchReceiver(engine::Fields<T>& f) {
  f.template Operation<&Switch_Receiver::AttributID>("AttributID")
      .template Operation<&Switch_Receiver::OnNotify>("OnNotify");
}

}  // namespace Oskavel::TumboKruffel
