/*
 * Draws meshes through Graphics::DrawView into an offscreen display and compares the pixels read
 * back with positions and colours worked out by hand. TUMBO_REQUIRE_GL brings the display of the
 * given size into scope, OrthoView supplies a camera, and a DrawItem ties a mesh to a material by
 * raw pointer, so both owners must stay alive until DrawView returns. Two parameterized suites
 * cover box size and texture offset. The single tests cover placement, texture upload, lighting,
 * batching, sorting and viewports, mostly by reading one frame after one draw.
 */
#include "engine/render/graphics.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera_math.hpp"
#include "engine/render/primitives.hpp"
#include "support/offscreen.hpp"

namespace engine {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// The camera sits at z = -10 with no rotation and looks along +z, so objects around z = 0 are in
// front of it. `size` is half the visible height: 5 shows 10 world units over `h` pixels.
ViewSetup OrthoView(float size, int w, int h, Color background = {0, 0, 0, 1}) {
  const CameraView cam({.orthographic = true, .orthographicSize = size}, {0, 0, -10}, kIdentity, w, h);
  return ViewSetup{cam.worldToCameraMatrix(), cam.projectionMatrix(), cam.pixelRect(),
                   CameraClearFlags::SolidColor, background};
}

// Bounding box of the pixels of one colour: (x0, y0, x1, y1), inclusive.
glm::ivec4 Extent(const Bitmap& image, Color32 c) {
  // The box starts inside out, so the first matching pixel sets all four sides. Without a match it
  // stays at (width, height, -1, -1), which equals no extent expected here, so an empty frame
  // fails the comparison.
  glm::ivec4 box{image.width(), image.height(), -1, -1};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!support::PixelIs(image, x, y, c)) continue;
      box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y)};
    }
  }
  return box;
}

struct BoxCase {
  float orthographicSize;
  // Inclusive pixel box, worked out from the size. Size 5 gives 100 / 10 = 10 pixels per unit, so
  // the 2-unit box spans 20 pixels around the centre at 50, from 40 to 59. Size 10 gives 5 pixels
  // per unit and 45 to 54.
  glm::ivec4 extent;
};

class OrthoBoxTest : public testing::TestWithParam<BoxCase> {};

// 100 x 100 pixels: size 5 shows 10 world units, so a 2-unit box covers 20 pixels;
// halving the size doubles it.
TEST_P(OrthoBoxTest, UnlitBoxCoversTheExpectedPixels) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  const auto box = CreateBoxMesh({2, 2, 2});
  Material red("Unlit/Color");
  red.SetColor(Color{1, 0, 0, 1});
  const DrawItem item{.mesh = box.get(), .material = &red};
  display->graphics().DrawView(OrthoView(GetParam().orthographicSize, 100, 100), {&item, 1});
  const Bitmap frame = display->ReadPixels();
  EXPECT_EQ(Extent(frame, kRed), GetParam().extent);
  const glm::ivec4 e = GetParam().extent;
  // The extent alone would also match a box with holes, so the red pixels are counted too. Both
  // corners are inclusive, hence the + 1: (59 - 40 + 1) squared is 400 for size 5.
  EXPECT_EQ(support::CountPixels(frame, kRed), (e.z - e.x + 1) * (e.w - e.y + 1)) << "the box is solid";
  EXPECT_TRUE(support::PixelIs(frame, 0, 0, kBlack)) << "background around the box";
}

INSTANTIATE_TEST_SUITE_P(Sizes, OrthoBoxTest,
                         testing::Values(BoxCase{5, {40, 40, 59, 59}}, BoxCase{2.5f, {30, 30, 69, 69}},
                                         BoxCase{10, {45, 45, 54, 54}}));

TEST(GraphicsTest, BoxMovedRightAndUpLandsRightAndUpOnScreen) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  const auto box = CreateBoxMesh({2, 2, 2});
  Material red("Unlit/Color");
  red.SetColor(Color{1, 0, 0, 1});
  const DrawItem item{
      .mesh = box.get(), .material = &red, .localToWorld = glm::translate(Matrix4x4{1}, {3, 2, 0})};
  display->graphics().DrawView(OrthoView(5, 100, 100), {&item, 1});
  // At 10 pixels per unit the centre (3, 2) lands on pixel (50 + 30, 50 + 20) = (80, 70), and the
  // box reaches 10 pixels to each side. Larger y is higher in the world, so row 0 of the bitmap is
  // the bottom row.
  EXPECT_EQ(Extent(display->ReadPixels(), kRed), (glm::ivec4{70, 60, 89, 79}));
}

struct OffsetCase {
  Vector2 offset;
  Vector2 scale;
  // Colours expected at one sample point in the left half and one in the right half of the frame.
  Color32 left;
  Color32 right;
};

class TextureOffsetTest : public testing::TestWithParam<OffsetCase> {};

// A quad filling the view shows a 2 x 1 texture: black on the left, white on
// the right; offsets and scales move that split.
TEST_P(TextureOffsetTest, OffsetAndScaleMoveThePicture) {
  TUMBO_REQUIRE_GL(display, 64, 64);
  const auto quad = CreateQuadMesh({10, 10});
  auto texture = std::make_shared<Texture2D>(2, 1);
  // Point filtering keeps the two texels apart. A smoothing filter would mix black and white at
  // the sampled pixels and give greys.
  texture->filterMode = FilterMode::Point;
  texture->SetPixel(0, 0, Color{0, 0, 0, 1});
  texture->SetPixel(1, 0, Color{1, 1, 1, 1});
  texture->Apply();
  Material material("Unlit/Texture");
  material.SetMainTexture(texture);
  material.SetMainTextureOffset(GetParam().offset);
  material.SetMainTextureScale(GetParam().scale);
  const DrawItem item{.mesh = quad.get(), .material = &material};
  // The red background matches neither expected colour, so a quad that is missing or too small
  // fails instead of passing for black.
  display->graphics().DrawView(OrthoView(5, 64, 64, {1, 0, 0, 1}), {&item, 1});
  const Bitmap frame = display->ReadPixels();
  // Pixel 8 has u = 8.5 / 64, about 0.13, and pixel 56 about 0.88. Offset 0.5 moves them to 0.63
  // (white) and 1.38, which wraps to 0.38 (black). Offset -0.5 ends at the same two places by
  // wrapping the other way. Scale 0.5 gives 0.07 and 0.44, both inside the black texel.
  EXPECT_TRUE(support::PixelIs(frame, 8, 32, GetParam().left));
  EXPECT_TRUE(support::PixelIs(frame, 56, 32, GetParam().right));
}

INSTANTIATE_TEST_SUITE_P(Offsets, TextureOffsetTest,
                         testing::Values(OffsetCase{{0, 0}, {1, 1}, kBlack, kWhite},
                                         OffsetCase{{0.5f, 0}, {1, 1}, kWhite, kBlack},
                                         OffsetCase{{-0.5f, 0}, {1, 1}, kWhite, kBlack},
                                         OffsetCase{{0, 0}, {0.5f, 1}, kBlack, kBlack}));

TEST(GraphicsTest, TexturePixelsChangeOnlyAfterApply) {
  TUMBO_REQUIRE_GL(display, 16, 16);
  const auto quad = CreateQuadMesh({10, 10});
  auto texture = std::make_shared<Texture2D>(1, 1);
  texture->SetPixel(0, 0, Color{1, 1, 1, 1});
  texture->Apply();
  Material material("Unlit/Texture");
  material.SetMainTexture(texture);
  const DrawItem item{.mesh = quad.get(), .material = &material};
  display->graphics().DrawView(OrthoView(5, 16, 16), {&item, 1});
  // Changes only the pixels held by the texture object. The draw that follows must still show the
  // white from the earlier Apply.
  texture->SetPixel(0, 0, Color{0, 0, 1, 1});
  display->graphics().DrawView(OrthoView(5, 16, 16), {&item, 1});
  EXPECT_TRUE(support::PixelIs(display->ReadPixels(), 8, 8, kWhite));
  texture->Apply();
  display->graphics().DrawView(OrthoView(5, 16, 16), {&item, 1});
  EXPECT_TRUE(support::PixelIs(display->ReadPixels(), 8, 8, Color32{0, 0, 255, 255}));
}

TEST(GraphicsTest, LitFaceTowardsTheLightIsBrighterThanAmbientOnly) {
  TUMBO_REQUIRE_GL(display, 32, 32);
  const auto quad = CreateQuadMesh({10, 10});
  Material lit("Standard");
  const DrawItem item{.mesh = quad.get(), .material = &lit};
  Graphics& g = display->graphics();
  // The light belongs to Graphics and stays set after a draw, so the old one is put back before
  // the expectations run.
  const LightSetup saved = g.light;
  // The direction is the way the light travels: +z runs from the camera's side into the quad, and
  // -z hits its back.
  g.light = {.direction = {0, 0, 1}, .color = {0.5f, 0.5f, 0.5f, 1}, .ambient = {0.25f, 0.25f, 0.25f, 1}};
  g.DrawView(OrthoView(5, 32, 32), {&item, 1});
  const Color32 facing = display->ReadPixels().GetPixel(16, 16);
  g.light.direction = {0, 0, -1};
  g.DrawView(OrthoView(5, 32, 32), {&item, 1});
  const Color32 away = display->ReadPixels().GetPixel(16, 16);
  g.light = saved;
  // Facing the light gives 0.25 + 0.5 = 0.75, or 191 of 255. Turned away, only the ambient 0.25
  // remains, about 64. The tolerance of 2 absorbs rounding.
  EXPECT_NEAR(facing.r, 191, 2) << "ambient plus full diffuse";
  EXPECT_NEAR(away.r, 64, 2) << "ambient only";
}

TEST(GraphicsTest, ItemsSharingMeshAndMaterialDrawInOneCall) {
  TUMBO_REQUIRE_GL(display, 64, 64);
  const auto box = CreateBoxMesh({0.2f, 0.2f, 0.2f});
  Material shared("Unlit/Color");
  Material other("Unlit/Color");
  MaterialPropertyBlock blue;
  blue.SetColor("_Color", Color{0, 0, 1, 1});
  std::vector<DrawItem> items;
  for (int i = 0; i < 50; ++i) {
    // Ten columns from x = -4.5 to 4.5 and, by integer division, five rows from y = -2 to 2. The
    // two extra boxes at (0, 0) and (0, 4) fall between or above these, so nothing hides the blue
    // one.
    items.push_back({.mesh = box.get(),
                     .material = &shared,
                     .localToWorld = glm::translate(Matrix4x4{1}, {i % 10 - 4.5f, i / 10 - 2.0f, 0})});
  }
  items.push_back({.mesh = box.get(), .material = &other});
  items.push_back({.mesh = box.get(),
                   .material = &shared,
                   .localToWorld = glm::translate(Matrix4x4{1}, {0, 4, 0}),
                   .block = &blue});
  display->graphics().DrawView(OrthoView(5, 64, 64), items);
  EXPECT_EQ(display->graphics().drawCalls(), 3) << "50 shared, one other material, one with a block";
  const Bitmap frame = display->ReadPixels();
  EXPECT_GT(support::CountPixels(frame, Color32{0, 0, 255, 255}), 0) << "the block's colour is drawn";
  EXPECT_EQ(shared.color(), (Color{1, 1, 1, 1})) << "the block leaves the material alone";
}

TEST(GraphicsTest, SortingOrderDecidesWhichOverlapDrawsOnTop) {
  TUMBO_REQUIRE_GL(display, 16, 16);
  const auto quad = CreateQuadMesh({10, 10});
  Material red("Unlit/Transparent");
  red.SetColor(Color{1, 0, 0, 1});
  Material green("Unlit/Transparent");
  green.SetColor(Color{0, 1, 0, 1});
  // The green quad is nearer, but the red one has the higher sorting order.
  const std::vector<DrawItem> items{{.mesh = quad.get(), .material = &red, .sortingOrder = 2},
                                    {.mesh = quad.get(),
                                     .material = &green,
                                     .localToWorld = glm::translate(Matrix4x4{1}, {0, 0, -1}),
                                     .sortingOrder = 1}};
  display->graphics().DrawView(OrthoView(5, 16, 16), items);
  // Both list order and distance would leave green on top, so red can only come from the sorting
  // order.
  EXPECT_TRUE(support::PixelIs(display->ReadPixels(), 8, 8, kRed));
}

TEST(GraphicsTest, ViewportLimitsDrawingAndClearing) {
  TUMBO_REQUIRE_GL(display, 40, 20);
  display->graphics().Clear(Color{0, 0, 0, 1});
  const CameraView cam({.orthographic = true, .orthographicSize = 5, .rect = {0.5f, 0, 0.5f, 1}}, {0, 0, -10},
                       kIdentity, 40, 20);
  const ViewSetup view{cam.worldToCameraMatrix(), cam.projectionMatrix(), cam.pixelRect(),
                       CameraClearFlags::SolidColor, Color{1, 1, 1, 1}};
  display->graphics().DrawView(view, {});
  const Bitmap frame = display->ReadPixels();
  EXPECT_TRUE(support::PixelIs(frame, 5, 10, kBlack));
  EXPECT_TRUE(support::PixelIs(frame, 35, 10, kWhite));
  // The rect covers the right half, columns 20 to 39 of 40 over all 20 rows. The exact count shows
  // that the white clear neither spills to the left nor stops short.
  EXPECT_EQ(support::CountPixels(frame, kWhite), 20 * 20);
}

}  // namespace
}  // namespace engine
