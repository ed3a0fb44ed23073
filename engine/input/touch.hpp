#pragma once
/// One finger on the screen as game code sees it in a frame.

#include "engine/core/math.hpp"

namespace engine {

/// What happened to a finger in this frame. `Began` is the frame of its down,
/// `Ended` the frame of its up and `Canceled` the frame in which the system
/// took it away; in between it is `Moved` when its position changed since the
/// last frame, else `Stationary`.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  /// Small stable id: the lowest id not held by another finger when this one
  /// went down (0, 1, ...), kept until the frame of its up has passed.
  int fingerId = -1;
  /// Screen pixels, origin at the bottom-left corner, y up.
  Vector2 position{0, 0};
  /// Pixels moved since the last frame; zero in the frame the finger began.
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
