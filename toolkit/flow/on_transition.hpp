#pragma once
/// `OnTransition`: curtain phases as feedback. From when it wakes until it is
/// destroyed it listens to the curtain (`Transition`) and fires, in list
/// order, `onClosing` when closing is under way, `onLoading` once the
/// curtain is closed and `onOpening` when opening is under way.

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "toolkit/flow/transition.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::Tools {

class OnTransition : public engine::MonoBehaviour {
 public:
  std::vector<Selector> onClosing;
  std::vector<Selector> onLoading;
  std::vector<Selector> onOpening;

  void EventHandler(Transition& sender, const TransitionEvent& event);

  void Awake() override;
  void OnDestroy() override;
  static void Describe(engine::Fields<OnTransition>& f);

 private:
  int _handler = 0;
};

}  // namespace Oskavel::Tools
