#pragma once
/// `SwitchAnimationSpeed_Receiver`: each notification eases the speed of
/// `animator`'s default clip state towards `speeds[activeID]` and plays the
/// default clip. The transition is a smooth step (3i² − 2i³) over about half
/// a second, i growing by twice the frame time per frame, ending exactly on
/// the target; a new one stops the running one and starts from the speed
/// reached. A state without a speed (an index outside `speeds`, a negative
/// one included) starts no transition (a running one goes on) and logs that
/// once; the clip still plays. Without an animator, or one without a
/// default clip state, it does nothing.

#include <vector>

#include "engine/animation/legacy_animation.hpp"
#include "engine/routines/routine.hpp"
#include "game/contraptions/receivers.hpp"

namespace Oskavel::TumboKruffel {

class SwitchAnimationSpeed_Receiver : public Switch_Receiver {
 public:
  engine::Handle<engine::Animation> animator;
  /// One playback speed per state.
  std::vector<float> speeds;

  /// The running speed transition, or none.
  engine::RoutineHandle _transition;

  static void Describe(engine::Fields<SwitchAnimationSpeed_Receiver>& f);
  void OnNotify(int activeID) override;

 private:
  void Transition(float to);
  engine::Routine Ease(float from, float to);
};

}  // namespace Oskavel::TumboKruffel
