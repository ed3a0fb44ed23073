#pragma once
/// `AnimationEvent`: lets animation clips fire selectors by name.

#include <vector>

#include "engine/scene/component.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::Tools {

class AnimationEvent : public engine::MonoBehaviour {
 public:
  std::vector<Selector> onAnimationEvent;

  /// Fires every selector in order.
  void FireAll();
  /// Fires the selector at `index` clamped into the list; nothing for an
  /// empty list.
  void FireEvent(int index);

  static void Describe(engine::Fields<AnimationEvent>& f) {
    f.Add("onAnimationEvent", &AnimationEvent::onAnimationEvent);
  }
};

}  // namespace Oskavel::Tools
