#pragma once
/// `SlotMachine`: the slot machine that takes the follow camera over while
/// the pastry is inside it. Declared here with what the follow camera calls;
/// the machine itself derives from it.

#include "game/contraptions/receivers.hpp"

namespace Oskavel::TumboKruffel {

class SlotMachine : public Push_Receiver {
 public:
  /// Starts handing the camera back to its follow; called by the follow
  /// camera in the frame after something set its `target` again.
  virtual void ReleaseBase() = 0;
  /// Applies the spin's result; called when its lever is let go.
  virtual void ApplyResult() {}
};

}  // namespace Oskavel::TumboKruffel
