#include "toolkit/playback/play_animations.hpp"

namespace Oskavel::Tools {

void PlayAnimations(std::vector<AnimationTrigger>& triggers) {
  for (AnimationTrigger& t : triggers) t.Play();
}

void PlayAnimations(std::vector<DataEnum_Animation>& references) {
  for (DataEnum_Animation& r : references) r.DataEnum_Animation::Play();
}

}  // namespace Oskavel::Tools
