#pragma once
/// `InputReceiver`: a component switched by the game states that can be fed
/// an input vector.

#include "engine/core/math.hpp"
#include "toolkit/flow/state_able.hpp"

namespace Oskavel::Tools {

class InputReceiver : public StateAble {
 public:
  virtual void InputAxis(engine::Vector3 input) = 0;
};

}  // namespace Oskavel::Tools
