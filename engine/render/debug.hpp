#pragma once
/// `Debug`: lines drawn into the pictures to show what the game does (rays,
/// hits). They are kept by the current world's render system while its
/// debug lines are on; render_system.hpp says when they show and expire.

#include "engine/core/math.hpp"

namespace engine {

class Debug {
 public:
  /// A line from `start` to `end` in world space for `duration` seconds of
  /// world time (0: this frame only). Nothing without a world or while
  /// debug lines are off.
  static void DrawLine(Vector3 start, Vector3 end, Color color = Color{1, 1, 1, 1}, float duration = 0);
};

}  // namespace engine
