/*
 * Checks how touch and mouse coordinates, counted from the top left, become pixels counted from
 * the bottom left.
 */
#include "engine/input/sdl_input_source.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SdlInputSource, WindowCoordinatesTurnIntoBottomLeftPixels) {
  struct Touch {
    Vector2 normalised;
    Vector2 want;
  };
  for (const Touch c : {Touch{{0, 0}, {0, 600}}, Touch{{1, 1}, {800, 0}}, Touch{{0.5f, 0.25f}, {400, 450}}}) {
    EXPECT_EQ(SdlTouchToScreen(c.normalised, {800, 600}), c.want) << c.normalised.x << "," << c.normalised.y;
  }
  struct Mouse {
    Vector2Int window;
    Vector2Int pixels;
    Vector2Int point;
    Vector2 want;
  };
  // A mouse point stands for its middle: 0 becomes 0.5, and y flips to 600 - 0.5 = 599.5. With two
  // pixels per window unit, 399 becomes 399.5 * 2 = 799.
  for (const Mouse c : {Mouse{{800, 600}, {800, 600}, {0, 0}, {0.5f, 599.5f}},
                        Mouse{{800, 600}, {800, 600}, {799, 599}, {799.5f, 0.5f}},
                        Mouse{{400, 300}, {800, 600}, {0, 0}, {1, 599}},
                        Mouse{{400, 300}, {800, 600}, {399, 299}, {799, 1}}}) {
    EXPECT_EQ(SdlWindowToScreen(c.point, c.window, c.pixels), c.want) << c.point.x << "," << c.point.y;
  }
}

}  // namespace
}  // namespace engine
