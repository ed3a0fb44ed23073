/*
 * Fires the component's selectors, either all in list order or one picked by a clamped index.
 */
#include "toolkit/playback/animation_event.hpp"

#include <algorithm>

#include "engine/scene/component_type.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(AnimationEvent, "Oskavel.Tools.AnimationEvent");

void AnimationEvent::FireAll() {
  for (size_t i = 0; i < onAnimationEvent.size(); ++i) onAnimationEvent[i].Fire();
}

void AnimationEvent::FireEvent(int index) {
  // An empty list would make `last` −1, an upper bound below the lower one, which `std::clamp`
  // does not allow.
  if (onAnimationEvent.empty()) return;
  const int last = static_cast<int>(onAnimationEvent.size()) - 1;
  onAnimationEvent[static_cast<size_t>(std::clamp(index, 0, last))].Fire();
}

}  // namespace Oskavel::Tools
