#pragma once
/// `PushAnimation_Receiver`: a notification sets the trigger parameter
/// `animatiorTrigger` on `animator`. Without an animator it does nothing and
/// logs that once.

#include <string>

#include "engine/animation/animator.hpp"
#include "game/contraptions/receivers.hpp"

namespace Oskavel::TumboKruffel {

class PushAnimation_Receiver : public Push_Receiver {
 public:
  engine::Handle<engine::Animator> animator;
  std::string animatiorTrigger;

  static void Describe(engine::Fields<PushAnimation_Receiver>& f);
  void OnNotify() override;
};

}  // namespace Oskavel::TumboKruffel
