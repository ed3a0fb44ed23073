/*
 * Saves a small bitmap as PNG, loads it again and compares the bytes, then checks that a file that
 * is no PNG raises an error with its path.
 */
#include "engine/render/bitmap.hpp"

#include <gtest/gtest.h>

#include "engine/core/error.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

TEST(BitmapTest, PngRoundTripKeepsRowsBottomFirstAndBadFilesNameThemselves) {
  tumbo_test::TempDir dir;
  Bitmap image(3, 2);
  // The two pixels sit in opposite corners with different colours, so rows or channels swapped on
  // one side only would change the bytes.
  image.SetPixel(0, 0, {255, 0, 0, 255});
  image.SetPixel(2, 1, {0, 0, 255, 128});
  // The directory "out" does not exist before; saving has to create it.
  image.SavePng(dir.path() / "out" / "pic.png");
  const Bitmap back = Bitmap::LoadPng(dir.path() / "out" / "pic.png");
  EXPECT_EQ(back.bytes(), image.bytes());
  const auto bad = dir.Write("bad.png", "not a png");
  try {
    static_cast<void>(Bitmap::LoadPng(bad));
    ADD_FAILURE();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine
