#pragma once
/// Plays animator references held as lists: each present element in order,
/// with its own behaviour (`AnimationTrigger::Play`) or, for plain
/// references, the immediate one.

#include <string>
#include <vector>

#include "toolkit/playback/animation_trigger.hpp"

namespace Oskavel::Tools {

void PlayAnimations(std::vector<AnimationTrigger>& triggers);
void PlayAnimations(std::vector<DataEnum_Animation>& references);

}  // namespace Oskavel::Tools
