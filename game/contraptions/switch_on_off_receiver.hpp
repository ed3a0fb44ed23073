#pragma once
/// `SwitchOnOff_Receiver`: sets the bool parameter `animatiorBoolean` of
/// `animator` to whether the switch's active state is the one it stands for
/// (as the viewer, −1, always off). Without an animator it does nothing and
/// logs that once.

#include <string>

#include "engine/animation/animator.hpp"
#include "game/contraptions/receivers.hpp"

namespace Oskavel::TumboKruffel {

class SwitchOnOff_Receiver : public Switch_Receiver {
 public:
  engine::Handle<engine::Animator> animator;
  std::string animatiorBoolean;

  static void Describe(engine::Fields<SwitchOnOff_Receiver>& f);
  void OnNotify(int activeID) override;
};

}  // namespace Oskavel::TumboKruffel
