#pragma once
/// `SwitchVariator_Receiver`: sets the integer parameter `animatiorInt` of
/// `animator` to the switch's active state. Without an animator it does
/// nothing and logs that once.

#include <string>

#include "engine/animation/animator.hpp"
#include "game/contraptions/receivers.hpp"

namespace Oskavel::TumboKruffel {

class SwitchVariator_Receiver : public Switch_Receiver {
 public:
  engine::Handle<engine::Animator> animator;
  std::string animatiorInt;

  static void Describe(engine::Fields<SwitchVariator_Receiver>& f);
  void OnNotify(int activeID) override;
};

}  // namespace Oskavel::TumboKruffel
