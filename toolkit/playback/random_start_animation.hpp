#pragma once
/// Desynchronises looping animations: each time it is enabled (with
/// `PlayOnWake`) it restarts the animator's current first-layer state at a
/// random normalised time in [0.1, 1], or, without an animator, moves the
/// legacy player's default clip to a random time in [0, its length].

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::Tools {

class RandomStartAnimation : public engine::Component {
 public:
  bool PlayOnWake = true;

  void PlayCurrentAnimationAtRandomTime();
  void OnEnable() override;

  static void Describe(engine::Fields<RandomStartAnimation>& f) {
    f.Add("PlayOnWake", &RandomStartAnimation::PlayOnWake);
  }
};

}  // namespace Oskavel::Tools
