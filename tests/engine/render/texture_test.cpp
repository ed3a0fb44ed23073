/*
 * Checks `CopyPixels` between textures whose pixels encode their own coordinates, so a wrong
 * offset or row order shows up as a wrong colour. The tests cover a plain copy, a copy within one
 * texture and blocks that do not fit.
 */
#include "engine/render/texture.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

/// A texture whose pixel (x, y) has red x and green y, so every pixel says
/// where it came from.
std::unique_ptr<Texture2D> Numbered(int width, int height) {
  auto t = std::make_unique<Texture2D>(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) t->SetPixel(x, y, ToColor(Color32{uint8_t(x), uint8_t(y), 7, 255}));
  }
  return t;
}

// The block at (4, 2), 3 wide and 2 high, lands at (0, 3), so strip pixel (1, 4) must hold red 5
// and green 3.
TEST(TextureCopyPixels, CopiesTheBlockBottomRowsFirstAndLeavesTheRest) {
  const auto atlas = Numbered(8, 6);
  Texture2D strip(3, 5);
  ASSERT_TRUE(strip.CopyPixels(*atlas, 4, 2, 3, 2, 0, 3));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 3; ++x) {
      const Color32 got = strip.image().GetPixel(x, y);
      if (y >= 3) {
        EXPECT_EQ(got, (Color32{uint8_t(4 + x), uint8_t(2 + y - 3), 7, 255})) << x << "," << y;
      } else {
        EXPECT_EQ(got, (Color32{0, 0, 0, 0})) << "untouched " << x << "," << y;
      }
    }
  }
}

// Rows 1 to 4 move to 2 to 5, then to 0 to 3. Copying row by row in one fixed direction would
// overwrite source rows before they are read in one of the two cases.
TEST(TextureCopyPixels, ABlockMovedWithinOneTextureOverItselfArrivesWhole) {
  for (const int shift : {1, -1}) {
    auto t = Numbered(4, 6);
    ASSERT_TRUE(t->CopyPixels(*t, 0, 1, 4, 4, 0, 1 + shift));
    for (int y = 0; y < 4; ++y) {
      EXPECT_EQ(t->image().GetPixel(2, 1 + shift + y), (Color32{2, uint8_t(1 + y), 7, 255}))
          << shift << " " << y;
    }
  }
}

TEST(TextureCopyPixels, ABlockOutsideEitherTextureCopiesNothing) {
  struct Case {
    const char* name;
    int x, y, w, h, destX, destY;
  };
  // The atlas is 8 by 6 and the strip 3 by 5, so "source right edge" reaches column 9. An empty
  // block is refused too, and the width times height of the huge one does not fit a 32-bit int.
  const Case cases[] = {
      {"source right edge", 6, 0, 3, 1, 0, 0},      {"source top edge", 0, 5, 1, 2, 0, 0},
      {"negative source", -1, 0, 1, 1, 0, 0},       {"destination top", 0, 0, 1, 2, 0, 4},
      {"negative destination", 0, 0, 1, 1, 0, -1},  {"empty block", 0, 0, 0, 3, 0, 0},
      {"huge block", 0, 0, 1 << 30, 1 << 30, 0, 0},
  };
  const auto atlas = Numbered(8, 6);
  for (const Case& c : cases) {
    Texture2D strip(3, 5);
    const std::vector<uint8_t> before = strip.image().bytes();
    EXPECT_FALSE(strip.CopyPixels(*atlas, c.x, c.y, c.w, c.h, c.destX, c.destY)) << c.name;
    EXPECT_EQ(strip.image().bytes(), before) << c.name;
  }
}

}  // namespace
}  // namespace engine
