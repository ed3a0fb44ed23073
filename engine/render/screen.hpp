#pragma once
/// `Screen`: the size in pixels of what the game draws into: the window's
/// drawable size, or the offscreen target's size when headless. The display
/// sets it when it opens or resizes; headless runs without a GL context set it
/// themselves. Cameras and the UI read it. It starts at 800 x 600.

namespace engine {

class Screen {
 public:
  [[nodiscard]] static int width();
  [[nodiscard]] static int height();
  /// Sizes below 1 read as 1.
  static void SetSize(int width, int height);
};

}  // namespace engine
