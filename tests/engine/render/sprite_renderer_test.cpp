/*
 * Renders small scenes offscreen and reads pixels back to check how sprites are sorted, mirrored,
 * tinted, placed around their pivot and textured. The base fixture swaps in a known list of
 * sorting layers and an orthographic camera over a grey background. A test then creates its
 * renderers, calls Step() to run a frame, and only after that reads the display. Two parameterised
 * fixtures feed tables of cases through one test body each. The layer list is reached through
 * static functions, so it is put back after each test.
 */
#include "engine/render/sprite_renderer.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/sorting_layer.hpp"
#include "engine/scene/transform.hpp"
#include "support/offscreen.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
// The camera clears to 0.5 in each channel, and 0.5 * 255 = 127.5 is expected back as 128. This is
// the colour of a pixel that nothing was drawn on.
constexpr Color32 kGrey{128, 128, 128, 255};

// 100 x 100 pixels show ten world units.
class SpriteRendererTest : public tumbo_test::WorldTest {
 protected:
  void SetUp() override {
    // The layers are static state shared with other tests, so the old list is kept here for
    // TearDown to restore.
    _layers = SortingLayer::layers();
    SortingLayer::SetLayers({{"Default", 0}, {"Front", 7}});
    GameObject* o = world().CreateGameObject("Camera");
    // The sprites and boxes are placed at z between -1 and 1. Seen from z = -10, the smaller z is
    // the nearer one, which the depth cases rely on.
    o->transform().SetPosition({0, 0, -10});
    Camera* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
  }
  void TearDown() override { SortingLayer::SetLayers(_layers); }

  // The size on screen follows from texture size / pixelsPerUnit * 10 pixels per unit. A 1 x 1
  // texture at 0.25 spans 4 units, or 40 pixels; a 2 x 2 texture at 0.2 spans 10 units and fills
  // the frame. A null texture is allowed and makes the empty sprite.
  SpriteRenderer* MakeSprite(std::shared_ptr<Texture2D> texture, float pixelsPerUnit, Vector3 position = {}) {
    GameObject* o = world().CreateGameObject("Sprite");
    o->transform().SetPosition(position);
    SpriteRenderer* r = o->AddComponent<SpriteRenderer>();
    r->sprite.texture = std::move(texture);
    r->sprite.pixelsPerUnit = pixelsPerUnit;
    return r;
  }
  // A single white texel, so that multiplying by the sprite's colour yields that colour unchanged.
  static std::shared_ptr<Texture2D> White() {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->SetPixel(0, 0, Color{1, 1, 1, 1});
    return t;
  }

 private:
  std::vector<SortingLayer::Layer> _layers;
};

// One renderer of a sorting case, built by aggregate initialisation in the order colour, layer,
// order, z, box. Reordering the members would change what the tables below mean. With box left out
// the entry becomes a sprite, otherwise a quad mesh.
struct Drawn {
  Color color;
  const char* layer;
  int order;
  float z;
  bool box = false;
};

struct SortCase {
  const char* name;
  // Objects are created in this order, which lets a case check that creation order does not decide
  // the result.
  std::vector<Drawn> drawn;
  Color32 top;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class SpriteSortTest : public SpriteRendererTest, public testing::WithParamInterface<SortCase> {};

TEST_P(SpriteSortTest, LayerThenOrderThenDepthDecideWhatShowsOnTop) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  for (const Drawn& d : GetParam().drawn) {
    if (d.box) {
      GameObject* o = world().CreateGameObject("Box");
      o->transform().SetPosition({0, 0, d.z});
      // 4 x 4 units, the same area as the white sprite at 0.25 pixels per unit, so the two overlap
      // fully at the sampled centre.
      o->AddComponent<MeshFilter>()->sharedMesh = CreateQuadMesh({4, 4});
      auto m = std::make_shared<Material>("Unlit/Color");
      m->SetColor(d.color);
      MeshRenderer* r = o->AddComponent<MeshRenderer>();
      r->SetSharedMaterial(m);
      r->SetSortingLayerName(d.layer);
      r->sortingOrder = d.order;
      continue;
    }
    SpriteRenderer* s = MakeSprite(White(), 0.25f, {0, 0, d.z});
    s->color = d.color;
    s->SetSortingLayerName(d.layer);
    s->sortingOrder = d.order;
  }
  Step();
  // Read separately only to print the actual colour when the check fails.
  const Color32 got = display->ReadPixels().GetPixel(50, 50);
  EXPECT_TRUE(support::PixelIs(display->ReadPixels(), 50, 50, GetParam().top))
      << GetParam().name << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
}

// The third and fourth cases form a pair: the nearer object is created first in one and last in
// the other, and wins both times, so depth decides and not creation order. The last two do the
// same between a sprite and a mesh, where the nearer one must win whichever kind it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteSortTest,
    testing::Values(SortCase{"higher order wins though farther",
                             {{{1, 0, 0, 1}, "Default", 2, 1}, {{0, 1, 0, 1}, "Default", 1, -1}},
                             kRed},
                    SortCase{"later layer wins over a higher order",
                             {{{0, 0, 1, 1}, "Front", -5, 1}, {{1, 0, 0, 1}, "Default", 10, -1}},
                             kBlue},
                    SortCase{"same layer and order: the nearer one, drawn first",
                             {{{1, 0, 0, 1}, "Default", 0, -1}, {{0, 1, 0, 1}, "Default", 0, 1}},
                             kRed},
                    SortCase{"same layer and order: the nearer one, drawn last",
                             {{{1, 0, 0, 1}, "Default", 0, 1}, {{0, 1, 0, 1}, "Default", 0, -1}},
                             kGreen},
                    SortCase{"sprite before an opaque mesh of its order",
                             {{{0, 0, 1, 1}, "Default", 0, 1, true}, {{1, 0, 0, 1}, "Default", 0, -1}},
                             kRed},
                    SortCase{"sprite behind an opaque mesh of its order",
                             {{{1, 0, 0, 1}, "Default", 0, 1}, {{0, 0, 1, 1}, "Default", 0, -1, true}},
                             kBlue}));

struct LookCase {
  const char* name;
  bool flipX;
  bool flipY;
  Color color;
  Vector2 pivot;
  // At 0.2 the picture covers the whole 100 x 100 frame, with 50 pixels per texel. At 0.4 it
  // covers 50 x 50 pixels, with 25 per texel.
  float pixelsPerUnit;
  // At (20, 20), (80, 20), (20, 80), (80, 80).
  std::array<Color32, 4> quadrants;
};

// Adds the parameter to the same camera and layer setup that the sorting cases use.
class SpriteLookTest : public SpriteRendererTest, public testing::WithParamInterface<LookCase> {};

// A 2 x 2 texture: black, white along the bottom; red, blue along the top.
TEST_P(SpriteLookTest, FlipColourAndPivotPlaceThePicture) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  auto texture = std::make_shared<Texture2D>(2, 2);
  // Point filtering keeps each texel a flat block, so a sample inside it has that texel's own
  // colour and no blend with its neighbours.
  texture->filterMode = FilterMode::Point;
  texture->SetPixel(0, 0, Color{0, 0, 0, 1});
  texture->SetPixel(1, 0, Color{1, 1, 1, 1});
  texture->SetPixel(0, 1, Color{1, 0, 0, 1});
  texture->SetPixel(1, 1, Color{0, 0, 1, 1});
  SpriteRenderer* s = MakeSprite(texture, GetParam().pixelsPerUnit);
  s->sprite.pivot = GetParam().pivot;
  s->flipX = GetParam().flipX;
  s->flipY = GetParam().flipY;
  s->color = GetParam().color;
  Step();
  const Bitmap frame = display->ReadPixels();
  // Each point lies well inside one quarter of the frame, away from the texel borders at 50. Rows
  // count from the bottom, as the unflipped case shows: the black texel (0, 0) is expected at (20,
  // 20).
  const std::array<glm::ivec2, 4> at{{{20, 20}, {80, 20}, {20, 80}, {80, 80}}};
  for (size_t i = 0; i < at.size(); ++i) {
    EXPECT_TRUE(support::PixelIs(frame, at[i].x, at[i].y, GetParam().quadrants[i]))
        << GetParam().name << " at " << at[i].x << ", " << at[i].y;
  }
}

// With the pivot at (0, 0) the picture's lower left corner sits at the frame's centre, so it fills
// only the upper right quarter. The point (80, 80) is 30 pixels from the centre both ways, past
// the first 25-pixel texel, and so shows blue. Flipping in x mirrors about the pivot and not about
// the picture's middle: the picture moves to the upper left quarter and blue appears at (20, 80).
// The green tint multiplies, so red and blue turn black and white turns green.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteLookTest,
    testing::Values(
        LookCase{"as it is", false, false, {1, 1, 1, 1}, {0.5f, 0.5f}, 0.2f, {kBlack, kWhite, kRed, kBlue}},
        LookCase{
            "flipped in x", true, false, {1, 1, 1, 1}, {0.5f, 0.5f}, 0.2f, {kWhite, kBlack, kBlue, kRed}},
        LookCase{
            "flipped in y", false, true, {1, 1, 1, 1}, {0.5f, 0.5f}, 0.2f, {kRed, kBlue, kBlack, kWhite}},
        LookCase{
            "flipped both ways", true, true, {1, 1, 1, 1}, {0.5f, 0.5f}, 0.2f, {kBlue, kRed, kWhite, kBlack}},
        LookCase{
            "tinted green", false, false, {0, 1, 0, 1}, {0.5f, 0.5f}, 0.2f, {kBlack, kGreen, kBlack, kBlack}},
        LookCase{
            "pivot at its corner", false, false, {1, 1, 1, 1}, {0, 0}, 0.4f, {kGrey, kGrey, kGrey, kBlue}},
        LookCase{"pivot at its corner, flipped in x",
                 true,
                 false,
                 {1, 1, 1, 1},
                 {0, 0},
                 0.4f,
                 {kGrey, kGrey, kBlue, kGrey}}));

TEST_F(SpriteRendererTest, EmptySpriteDrawsNothingAndABlockTextureReplacesTheSprites) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  SpriteRenderer* s = MakeSprite(nullptr, 0.25f);
  Step();
  // The whole frame keeps the background colour, so a sprite without a texture leaves no pixel
  // behind.
  EXPECT_EQ(support::CountPixels(display->ReadPixels(), kGrey), 100 * 100);
  s->sprite.texture = White();
  auto red = std::make_shared<Texture2D>(1, 1);
  red->SetPixel(0, 0, Color{1, 0, 0, 1});
  MaterialPropertyBlock block;
  // The block's red texture must win over the white one set on the sprite. Both are 1 x 1, so the
  // drawn square is the same size with either.
  block.SetTexture("_MainTex", red);
  s->SetPropertyBlock(block);
  Step();
  // 1 texel / 0.25 = 4 units, and 4 units * 10 pixels = 40 pixels a side.
  EXPECT_EQ(support::CountPixels(display->ReadPixels(), kRed), 40 * 40);
}

}  // namespace
}  // namespace engine
